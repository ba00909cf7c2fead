#ifndef N_CHARSKINRENDERER_H
#define N_CHARSKINRENDERER_H
// Draws a skinned mesh fragment by fragment with the skin matrices of a
// skeleton, as it was last evaluated: for each fragment the matrices of
// its palette's joints go to the target. Without a target the draws are
// recorded, so headless tests can read what would have been drawn.
#include "anim/ncharjointpalette.h"
#include "anim/ncharskeleton.h"
#include "anim/ncharskintarget.h"
#include "kernel/narray.h"

class nCharSkinRenderer
{
public:
    // Slots a palette may have: what the skinned program's joint array holds.
    static const int MaxJointPaletteSize = 48;

    struct Draw
    {
        int meshGroupIndex;
        nArray<int> jointIndices;
        nArray<matrix44> matrices;
    };

    void Begin(const nCharSkeleton* skeleton, nCharSkinTarget* target);
    // False when the target fails or the palette is larger than
    // MaxJointPaletteSize (logged, not drawn).
    bool Render(int meshGroupIndex, const nCharJointPalette& palette);
    void End();

    // Draws recorded since the last Begin without a target.
    const nArray<Draw>& GetDraws() const { return draws; }

private:
    const nCharSkeleton* skeleton = nullptr;
    nCharSkinTarget* target = nullptr;
    nArray<Draw> draws;
    matrix44 matrices[MaxJointPaletteSize];
};

#endif
