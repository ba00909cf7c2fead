#ifndef N_SHADERSTATE_H
#define N_SHADERSTATE_H
// The shader parameters that nodes and render contexts may set, by number
// and name. The numbers are fixed: MatTransparency is 19.
class nShaderState
{
public:
    enum Param
    {
        InvalidParameter = -1,
        DiffMap0 = 0,
        MatAmbient,
        MatDiffuse,
        MatSpecular,
        MatEmissive,
        MatSpecularPower,
        LightAmbient,
        LightDiffuse,
        LightSpecular,
        LightDiffuse1,
        LightSpecular1,
        LightRange,
        AlphaRef,
        CullMode,
        ZWriteEnable,
        TexFrames,
        UVScroll,
        Intensity0,
        AlphaBlendEnable,
        MatTransparency,
        // Pulls the faces towards the eye, so a shape drawn over a surface does not fight it.
        DepthBias,
        NumParameters
    };

    static const char* ParamToString(Param p);
    // InvalidParameter for an unknown name.
    static Param StringToParam(const char* name);
};

#endif
