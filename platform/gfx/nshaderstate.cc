/*
 * Translates between parameter numbers and names through one table, by index one way and by a
 * linear, case-sensitive search the other.
 */
#include "gfx/nshaderstate.h"
#include <cstring>

namespace {

// The order must follow the Param enum: index 19 has to be "MatTransparency". A missing last entry
// would be null and reach strcmp.
const char* const names[nShaderState::NumParameters] = {
    "DiffMap0", "MatAmbient", "MatDiffuse", "MatSpecular", "MatEmissive", "MatSpecularPower",
    "LightAmbient", "LightDiffuse", "LightSpecular", "LightDiffuse1", "LightSpecular1", "LightRange",
    "AlphaRef", "CullMode", "ZWriteEnable", "TexFrames", "UVScroll", "Intensity0", "AlphaBlendEnable",
    "MatTransparency", "DepthBias",
};

}

const char* nShaderState::ParamToString(Param p)
{
    return (p >= 0 && p < NumParameters) ? names[p] : "InvalidParameter";
}

nShaderState::Param nShaderState::StringToParam(const char* name)
{
    for (int i = 0; i < NumParameters; i++)
        if (std::strcmp(names[i], name) == 0)
            return Param(i);
    return InvalidParameter;
}
