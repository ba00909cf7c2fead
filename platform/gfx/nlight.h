#ifndef N_LIGHT_H
#define N_LIGHT_H
// The light the renderer shades with: directional (along `direction`) or
// point (at `position`, fading out to `range`), with the light node's five
// colours. Diffuse1 and Specular1 light the faces turned away from it.
#include "math/vector3.h"
#include "math/vector4.h"

class nLight
{
public:
    enum Type { Directional, Point };

    Type type = Directional;
    vector3 position;
    vector3 direction{-0.4f, -0.8f, -0.45f};
    float range = 0.0f;
    vector4 ambient{0.35f, 0.35f, 0.35f, 1.0f};
    vector4 diffuse{0.85f, 0.85f, 0.85f, 1.0f};
    vector4 specular{0.3f, 0.3f, 0.3f, 1.0f};
    vector4 diffuse1;
    vector4 specular1;
};

#endif
