/*
 * Keeps one slot per parameter and a count of the slots that are not Void, so the emptiness test
 * needs no scan. Single changes, including those of ClearArg and Merge, go through SetArg, which
 * keeps the count in step with the slots.
 */
#include "gfx/nshaderparams.h"

void nShaderParams::SetArg(nShaderState::Param p, const nShaderArg& arg)
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    // Only a change between Void and set moves the count; replacing a Float by an Int leaves it
    // alone.
    if (args[p].GetType() == nShaderArg::Void && arg.GetType() != nShaderArg::Void)
        count++;
    else if (args[p].GetType() != nShaderArg::Void && arg.GetType() == nShaderArg::Void)
        count--;
    args[p] = arg;
}

const nShaderArg& nShaderParams::GetArg(nShaderState::Param p) const
{
    n_assert(p >= 0 && p < nShaderState::NumParameters);
    return args[p];
}

bool nShaderParams::IsParameterValid(nShaderState::Param p) const
{
    return p >= 0 && p < nShaderState::NumParameters && args[p].GetType() != nShaderArg::Void;
}

void nShaderParams::ClearArg(nShaderState::Param p)
{
    SetArg(p, nShaderArg());
}

void nShaderParams::Clear()
{
    for (nShaderArg& a : args)
        a = nShaderArg();
    count = 0;
}

void nShaderParams::Merge(const nShaderParams& other)
{
    if (other.IsEmpty())
        return;
    for (int i = 0; i < nShaderState::NumParameters; i++)
        if (other.args[i].GetType() != nShaderArg::Void)
            SetArg(nShaderState::Param(i), other.args[i]);
}
