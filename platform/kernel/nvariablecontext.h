#ifndef N_VARIABLECONTEXT_H
#define N_VARIABLECONTEXT_H
// The variables of one render context, one per handle.
#include "kernel/nvariable.h"
#include <vector>

class nVariableContext
{
public:
    // Adds the variable, or replaces the value of one with the same handle.
    void AddVariable(const nVariable& var);
    // Null when the context has no variable of that handle.
    nVariable* GetVariable(nVariable::Handle handle);
    const nVariable* GetVariable(nVariable::Handle handle) const;
    void Clear() { vars.clear(); }
    int GetNumVariables() const { return int(vars.size()); }
    const nVariable& GetVariableAt(int i) const { return vars[size_t(i)]; }

private:
    std::vector<nVariable> vars;
};

#endif
