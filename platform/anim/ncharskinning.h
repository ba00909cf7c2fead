#ifndef N_CHARSKINNING_H
#define N_CHARSKINNING_H
// Skinning on the CPU, the same sum the skinned GLSL program computes:
// p' = sum over i of weights[i] x (p x matrices[indices[i]]). Joint indices
// come as floats, as meshes store them; weights are expected to add up to 1.
#include "math/matrix44.h"
#include "math/vector4.h"

class nCharSkinning
{
public:
    // An index outside 0 .. numMatrices - 1 is fatal, whatever its weight,
    // since the GPU would read it too.
    static vector3 SkinPosition(const vector3& p, const vector4& weights, const vector4& indices,
                                const matrix44* matrices, int numMatrices);
    // With the rotation and scale part only; the result is normalised.
    static vector3 SkinNormal(const vector3& n, const vector4& weights, const vector4& indices,
                              const matrix44* matrices, int numMatrices);

private:
    // w = 1 blends a point, w = 0 a direction.
    static vector3 Blend(const vector4& v, const vector4& weights, const vector4& indices,
                         const matrix44* matrices, int numMatrices);
};

#endif
