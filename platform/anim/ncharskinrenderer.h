#ifndef N_CHARSKINRENDERER_H
#define N_CHARSKINRENDERER_H
// Draws a skinned mesh fragment by fragment with the skin matrices of a
// skeleton, as it was last evaluated. The renderer sets its backend while
// a display is open; without one the draws are recorded, so headless runs
// and tests can read what would have been drawn.
#include "anim/ncharjointpalette.h"
#include "anim/ncharskeleton.h"
#include "anim/ncharskinbackend.h"
#include "kernel/narray.h"

class nCharSkinRenderer
{
public:
    // Slots a palette may have: what the skinned program's uniform array holds.
    static const int MaxJointPaletteSize = 48;

    struct Draw
    {
        int meshGroupIndex;
        nArray<int> jointIndices;
        nArray<matrix44> matrices;
    };

    // Process-wide; null switches back to recording.
    static void SetBackend(nCharSkinBackend* backend) { theBackend = backend; }
    static nCharSkinBackend* GetBackend() { return theBackend; }

    void Begin(nGfxServer2* gfxServer, nMesh2* mesh, const nCharSkeleton* skeleton);
    // A palette larger than MaxJointPaletteSize is logged and not drawn.
    bool Render(int meshGroupIndex, const nCharJointPalette& palette);
    void End();

    // Draws recorded since the last Begin while no backend was set.
    const nArray<Draw>& GetDraws() const { return draws; }

private:
    static nCharSkinBackend* theBackend;

    const nCharSkeleton* skeleton = nullptr;
    nArray<Draw> draws;
    matrix44 matrices[MaxJointPaletteSize];
};

#endif
