#ifndef N_SHADER2_H
#define N_SHADER2_H
// A shader resource: its file name picks one of the renderer's programs
// (lit or unlit, static or skinned) and a blend mode. There is no file to
// read; an unknown name logs once and draws as the default solid program.
#include "resource/nresource.h"

class nShader2 : public nResource
{
public:
    enum Blend { Opaque, AlphaBlend, Additive };

    bool IsLit() const { return lit; }
    bool IsSkinned() const { return skinned; }
    Blend GetBlend() const { return blend; }
    // True when the name was one of the table's.
    bool IsKnown() const { return known; }

protected:
    bool LoadResource() override;

private:
    bool lit = true;
    bool skinned = false;
    Blend blend = Opaque;
    bool known = false;
};

#endif
