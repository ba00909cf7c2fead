/*
 * Between Begin and End, collects the skin matrices for a palette and either passes them to the
 * target or records them. The skeleton pointer also marks whether a Begin is open. The recorded
 * draws outlive End and are dropped by the next Begin.
 */
#include "anim/ncharskinrenderer.h"

void nCharSkinRenderer::Begin(const nCharSkeleton* skel, nCharSkinTarget* drawTarget)
{
    n_assert(skel);
    n_assert2(!skeleton, "nCharSkinRenderer::Begin() without End()");
    skeleton = skel;
    target = drawTarget;
    draws.Reset();
}

bool nCharSkinRenderer::Render(int meshGroupIndex, const nCharJointPalette& palette)
{
    n_assert2(skeleton, "nCharSkinRenderer::Render() outside Begin()/End()");
    const int num = palette.GetNumJoints();
    // This check must come before the matrices are gathered, since they go into a member array of
    // exactly MaxJointPaletteSize entries.
    if (num > MaxJointPaletteSize) {
        n_printf("nCharSkinRenderer::Render(): joint palette of mesh group %d has %d joints, at most %d fit\n",
                 meshGroupIndex, num, MaxJointPaletteSize);
        return false;
    }
    palette.GetSkinMatrices(*skeleton, matrices);
    if (target)
        return target->DrawSkinGroup(meshGroupIndex, matrices, num);
    Draw& draw = draws.Append(Draw{meshGroupIndex, {}, {}});
    // The matrices are copied into the record because the next Render overwrites the shared array.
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
    target = nullptr;
}
