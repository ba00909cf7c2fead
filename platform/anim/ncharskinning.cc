/*
 * Blends a point or direction by four weighted matrices. Positions and normals share one loop and
 * differ in the w they pass in and in the final normalising.
 */
#include "anim/ncharskinning.h"
#include "kernel/nlog.h"

vector3 nCharSkinning::Blend(const vector4& v, const vector4& weights, const vector4& indices,
                             const matrix44* matrices, int numMatrices)
{
    const float w[4] = {weights.x, weights.y, weights.z, weights.w};
    const float j[4] = {indices.x, indices.y, indices.z, indices.w};
    vector3 result;
    for (int i = 0; i < 4; ++i) {
        const int index = int(j[i]);
        // The conversion to int truncates, so 2.5 would become 2; comparing back as float catches
        // such fractions.
        n_assert2(index >= 0 && index < numMatrices && float(index) == j[i], "skin joint index outside the palette");
        // If two matrices move a point to x = 4 and x = 8 with weights 0.75 and 0.25, the sum is 3
        // + 2 = 5.
        result += matrices[index].transform(v).xyz() * w[i];
    }
    return result;
}

vector3 nCharSkinning::SkinPosition(const vector3& p, const vector4& weights, const vector4& indices,
                                    const matrix44* matrices, int numMatrices)
{
    return Blend(vector4(p, 1.0f), weights, indices, matrices, numMatrices);
}

vector3 nCharSkinning::SkinNormal(const vector3& n, const vector4& weights, const vector4& indices,
                                  const matrix44* matrices, int numMatrices)
{
    // With w = 0 the translation row adds nothing. Blending directions that differ shortens the
    // sum, hence the normalising.
    return Blend(vector4(n, 0.0f), weights, indices, matrices, numMatrices).normalized();
}
