#ifndef N_ENV_H
#define N_ENV_H
// A named tree object holding one typed value (watched variables, display modes).
#include "kernel/nroot.h"
#include "kernel/narg.h"

class nEnv : public nRoot
{
public:
    nArg::Type GetType() const { return value.GetType(); }
    void SetI(int i) { value.SetI(i); }
    void SetF(float f) { value.SetF(f); }
    void SetS(const char* s) { value.SetS(s); }
    void SetB(bool b) { value.SetB(b); }
    // The getters are fatal on a value of another type.
    int GetI() const { return value.GetI(); }
    float GetF() const { return value.GetF(); }
    const char* GetS() const { return value.GetS(); }
    bool GetB() const { return value.GetB(); }
    // The value as text, for the console.
    nString GetAsText() const;

private:
    nArg value;
};

#endif
