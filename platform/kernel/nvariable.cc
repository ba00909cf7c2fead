/*
 * Guards typed reads of variables and keeps a context's variables in an unsorted vector searched
 * from the front. Each getter passes through Check, and AddVariable looks for the handle first,
 * which keeps handles unique.
 */
#include "kernel/nvariable.h"
#include "kernel/nvariablecontext.h"
#include "kernel/nlog.h"

void nVariable::Check(Type expected) const
{
    if (type != expected)
        n_assert_failed("variable of the expected type", __FILE__, __LINE__, "wrong variable type");
}

int nVariable::GetInt() const { Check(Int); return intVal; }
float nVariable::GetFloat() const { Check(Float); return floatVal; }
const vector4& nVariable::GetFloat4() const { Check(Float4); return float4Val; }
void* nVariable::GetObj() const { Check(Object); return objVal; }

void nVariableContext::AddVariable(const nVariable& var)
{
    if (nVariable* existing = GetVariable(var.GetHandle()))
        *existing = var;
    else
        vars.push_back(var);
}

// The pointer leads into the vector, so an AddVariable that appends, or a Clear, can leave it
// dangling.
nVariable* nVariableContext::GetVariable(nVariable::Handle handle)
{
    for (nVariable& var : vars)
        if (var.GetHandle() == handle)
            return &var;
    return nullptr;
}

const nVariable* nVariableContext::GetVariable(nVariable::Handle handle) const
{
    for (const nVariable& var : vars)
        if (var.GetHandle() == handle)
            return &var;
    return nullptr;
}
