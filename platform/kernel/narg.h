#ifndef N_ARG_H
#define N_ARG_H
// One typed value of a script command or signal. A typed getter on a value
// of another type is fatal.
#include <string>

class nArg
{
public:
    enum Type { Void, Int, Float, String, Bool, Object };

    nArg() = default;
    Type GetType() const { return type; }
    // The prototype letter of a type: v i f s b o.
    static char TypeChar(Type t);
    // Type of a prototype letter; false for an unknown letter.
    static bool CharType(char c, Type& out);

    void SetI(int v) { type = Int; i = v; }
    void SetF(float v) { type = Float; f = v; }
    void SetS(const char* v) { type = String; s = v ? v : ""; }
    void SetB(bool v) { type = Bool; b = v; }
    void SetO(void* v) { type = Object; o = v; }
    // Sets the type with a zero value.
    void Reset(Type t);

    int GetI() const { Check(Int); return i; }
    float GetF() const { Check(Float); return f; }
    const char* GetS() const { Check(String); return s.c_str(); }
    bool GetB() const { Check(Bool); return b; }
    void* GetO() const { Check(Object); return o; }

private:
    void Check(Type expected) const
    {
        if (type != expected)
            WrongType();
    }
    [[noreturn]] static void WrongType();

    Type type = Void;
    int i = 0;
    float f = 0.0f;
    bool b = false;
    void* o = nullptr;
    std::string s;
};

#endif
