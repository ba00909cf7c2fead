#ifndef N_SHADERPARAMS_H
#define N_SHADERPARAMS_H
// A set of shader parameter values, one per parameter at most.
#include "gfx/nshaderstate.h"
#include "gfx/nshaderarg.h"

class nShaderParams
{
public:
    void SetArg(nShaderState::Param p, const nShaderArg& arg);
    // Void when the parameter is not set.
    const nShaderArg& GetArg(nShaderState::Param p) const;
    bool IsParameterValid(nShaderState::Param p) const;
    void ClearArg(nShaderState::Param p);
    void Clear();
    bool IsEmpty() const { return count == 0; }
    // Every parameter of `other` wins over this set's own.
    void Merge(const nShaderParams& other);

private:
    nShaderArg args[nShaderState::NumParameters];
    int count = 0;
};

#endif
