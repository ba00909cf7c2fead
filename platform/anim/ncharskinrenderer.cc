#include "anim/ncharskinrenderer.h"

nCharSkinBackend* nCharSkinRenderer::theBackend = nullptr;

void nCharSkinRenderer::Begin(nGfxServer2* gfxServer, nMesh2* mesh, const nCharSkeleton* skel)
{
    n_assert(skel);
    n_assert2(!skeleton, "nCharSkinRenderer::Begin() without End()");
    skeleton = skel;
    draws.Reset();
    if (theBackend)
        theBackend->BeginSkin(gfxServer, mesh);
}

bool nCharSkinRenderer::Render(int meshGroupIndex, const nCharJointPalette& palette)
{
    n_assert2(skeleton, "nCharSkinRenderer::Render() outside Begin()/End()");
    const int num = palette.GetNumJoints();
    if (num > MaxJointPaletteSize) {
        n_printf("nCharSkinRenderer::Render(): joint palette of mesh group %d has %d joints, at most %d fit\n",
                 meshGroupIndex, num, MaxJointPaletteSize);
        return false;
    }
    palette.GetSkinMatrices(*skeleton, matrices);
    if (theBackend) {
        theBackend->DrawSkinGroup(meshGroupIndex, matrices, num);
        return true;
    }
    Draw& draw = draws.Append(Draw{meshGroupIndex, {}, {}});
    for (int slot = 0; slot < num; ++slot) {
        draw.jointIndices.Append(palette.GetJointIndexAt(slot));
        draw.matrices.Append(matrices[slot]);
    }
    return true;
}

void nCharSkinRenderer::End()
{
    n_assert2(skeleton, "nCharSkinRenderer::End() without Begin()");
    skeleton = nullptr;
    if (theBackend)
        theBackend->EndSkin();
}
