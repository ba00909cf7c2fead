/*
 * Stands in for a real display by recording draw calls instead of carrying them out. Draws add to
 * running totals, which BeginFrame resets and Present copies to the `last` members that the
 * getters read. After three DrawMesh calls and a Present, GetLastMeshDraws gives 3, and still does
 * while the next frame is being filled.
 */
#ifndef N_NULLBACKEND_H
#define N_NULLBACKEND_H
// The headless backend: no window, nothing drawn; it counts what it is given
// and keeps the 2D quads of the last frame.
#include "gfx/ngfxbackend.h"
#include <vector>

class nNullBackend : public nGfxBackend
{
public:
    const char* GetName() const override { return "null"; }
    std::vector<std::pair<int, int>> GetDisplayModes() override;
    bool OpenDisplay(const nDisplayMode2& mode) override;
    void CloseDisplay() override {}
    void SetWindowTitle(const char*) override {}
    bool PumpEvents() override { return true; }
    void GetDrawableSize(int& w, int& h) const override { w = width; h = height; }
    void SetSystemCursorVisible(bool) override {}
    void BeginFrame(const vector4&) override
    {
        meshDraws = shadowVolumes = 0;
        quads.clear();
    }
    void DrawMesh(const nMeshDraw&) override { meshDraws++; }
    void DrawQuad(const nQuadDraw& quad) override { quads.push_back(quad); }
    void DrawShadowVolume(const std::vector<vector3>&, const matrix44&) override { shadowVolumes++; }
    bool DrawsGeometry() const override { return false; }
    void FinishShadows(const vector4&) override {}
    // Copies without resetting, so a second Present with no BeginFrame between them reports the
    // same draws again plus any new ones.
    void Present(bool) override
    {
        lastMeshDraws = meshDraws;
        lastQuads = quads;
        lastShadowVolumes = shadowVolumes;
    }
    bool CaptureLastFrame(nImage&) override { return false; }

    int GetLastMeshDraws() const { return lastMeshDraws; }
    int GetLastQuadDraws() const { return int(lastQuads.size()); }
    // The reference stays valid as long as the backend, but its contents change at the next
    // Present.
    const std::vector<nQuadDraw>& GetLastQuads() const { return lastQuads; }
    int GetLastShadowVolumes() const { return lastShadowVolumes; }

private:
    // This size is reported until OpenDisplay sets another; CloseDisplay leaves it as it is.
    int width = 640;
    int height = 480;
    int meshDraws = 0;
    std::vector<nQuadDraw> quads;
    std::vector<nQuadDraw> lastQuads;
    int lastMeshDraws = 0;
    int shadowVolumes = 0;
    int lastShadowVolumes = 0;
};

#endif
