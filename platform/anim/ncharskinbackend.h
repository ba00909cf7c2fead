#ifndef N_CHARSKINBACKEND_H
#define N_CHARSKINBACKEND_H
// What the renderer implements to draw skinned meshes for nCharSkinRenderer.
//
// Each draw hands over one skin matrix per palette slot (row vectors,
// p' = p x M, row 3 the translation). Uploaded with
// glUniformMatrix4fv(location, numMatrices, GL_FALSE, &matrices[0].m[0][0])
// to `uniform mat4 JointPalette[nCharSkinRenderer::MaxJointPaletteSize]`,
// the GLSL side reads them column-major, so the vertex program computes
//     vec4 p = vec4(0.0);
//     for (int i = 0; i < 4; ++i)
//         p += weights[i] * (JointPalette[int(jindices[i])] * vec4(position, 1.0));
// (normals alike with mat3(JointPalette[...])), which is
// nCharSkinning::SkinPosition on the CPU.
#include "math/matrix44.h"

class nGfxServer2;
class nMesh2;

class nCharSkinBackend
{
public:
    virtual ~nCharSkinBackend() = default;
    virtual void BeginSkin(nGfxServer2* gfxServer, nMesh2* mesh) = 0;
    virtual void DrawSkinGroup(int meshGroupIndex, const matrix44* matrices, int numMatrices) = 0;
    virtual void EndSkin() = 0;
};

#endif
