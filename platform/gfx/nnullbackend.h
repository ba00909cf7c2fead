#ifndef N_NULLBACKEND_H
#define N_NULLBACKEND_H
// The headless backend: no window, nothing drawn; it counts what it is given.
#include "gfx/ngfxbackend.h"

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
    void BeginFrame(const vector4&) override { meshDraws = quadDraws = 0; }
    void DrawMesh(const nMeshDraw&) override { meshDraws++; }
    void DrawQuad(const nQuadDraw&) override { quadDraws++; }
    void Present(bool) override { lastMeshDraws = meshDraws; lastQuadDraws = quadDraws; }
    bool CaptureLastFrame(nImage&) override { return false; }

    int GetLastMeshDraws() const { return lastMeshDraws; }
    int GetLastQuadDraws() const { return lastQuadDraws; }

private:
    int width = 640;
    int height = 480;
    int meshDraws = 0;
    int quadDraws = 0;
    int lastMeshDraws = 0;
    int lastQuadDraws = 0;
};

#endif
