#ifndef N_VARIABLE_H
#define N_VARIABLE_H
// A variable of a render context: a handle from the variable server plus a
// typed value. A getter on a value of another type is fatal.
#include "math/vector4.h"

class nVariable
{
public:
    enum Type { Void, Int, Float, Float4, Object };
    typedef int Handle;
    static constexpr Handle InvalidHandle = -1;

    nVariable() = default;
    nVariable(Handle h, int i) : handle(h) { SetInt(i); }
    nVariable(Handle h, float f) : handle(h) { SetFloat(f); }
    nVariable(Handle h, const vector4& v) : handle(h) { SetFloat4(v); }
    nVariable(Handle h, void* o) : handle(h) { SetObj(o); }

    Handle GetHandle() const { return handle; }
    void SetHandle(Handle h) { handle = h; }
    Type GetType() const { return type; }

    void SetInt(int i) { type = Int; intVal = i; }
    void SetFloat(float f) { type = Float; floatVal = f; }
    void SetFloat4(const vector4& v) { type = Float4; float4Val = v; }
    void SetObj(void* o) { type = Object; objVal = o; }
    int GetInt() const;
    float GetFloat() const;
    const vector4& GetFloat4() const;
    void* GetObj() const;

private:
    void Check(Type expected) const;

    Handle handle = InvalidHandle;
    Type type = Void;
    int intVal = 0;
    float floatVal = 0.0f;
    vector4 float4Val;
    void* objVal = nullptr;
};

#endif
