/*
 * Pairs a type tag with one storage slot per kind of value: a bool shares the int slot and a float
 * sits in the x of the vector. Getters check the tag before they read a slot, while equality
 * compares the tag and every slot, so Int 1 and Bool true differ although both store 1.
 */
#ifndef N_SHADERARG_H
#define N_SHADERARG_H
// One shader parameter value: bool, int, float, float4 or texture. A getter
// of another type is fatal.
#include "math/vector4.h"
#include "kernel/nlog.h"

class nTexture2;

class nShaderArg
{
public:
    enum Type { Void, Bool, Int, Float, Float4, Texture };

    nShaderArg() = default;
    explicit nShaderArg(bool b) : type(Bool), i(b) {}
    explicit nShaderArg(int v) : type(Int), i(v) {}
    explicit nShaderArg(float v) : type(Float), f4(v, 0.0f, 0.0f, 0.0f) {}
    explicit nShaderArg(const vector4& v) : type(Float4), f4(v) {}
    explicit nShaderArg(nTexture2* t) : type(Texture), tex(t) {}

    Type GetType() const { return type; }
    bool GetBool() const { Check(Bool); return i != 0; }
    int GetInt() const { Check(Int); return i; }
    float GetFloat() const { Check(Float); return f4.x; }
    const vector4& GetFloat4() const { Check(Float4); return f4; }
    nTexture2* GetTexture() const { Check(Texture); return tex; }
    bool operator==(const nShaderArg& o) const { return type == o.type && i == o.i && f4 == o.f4 && tex == o.tex; }

private:
    void Check(Type t) const { n_assert2(type == t, "nShaderArg: wrong type"); }

    Type type = Void;
    int i = 0;
    vector4 f4;
    // A plain pointer: copying or destroying an argument neither adds nor releases a reference.
    nTexture2* tex = nullptr;
};

#endif
