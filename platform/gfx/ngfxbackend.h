#ifndef N_GFXBACKEND_H
#define N_GFXBACKEND_H
// What the graphics server needs of a backend: the window, one frame of
// meshes and 2D quads, and a copy of the last frame.
#include "gfx/ndisplaymode2.h"
#include "gfx/nlight.h"
#include "gfx/nshaderparams.h"
#include "math/matrix44.h"
#include "resource/nimage.h"
#include <vector>

class nMesh2;
class nShader2;
class nTexture2;

// One mesh group to draw with its shading.
struct nMeshDraw
{
    nMesh2* mesh = nullptr;
    int group = 0;
    nShader2* shader = nullptr;
    const nShaderParams* params = nullptr;
    matrix44 model;
    matrix44 view;
    matrix44 projection;
    nLight light;
    // Joint matrices of the skinned programs, or none.
    const matrix44* joints = nullptr;
    int numJoints = 0;
    // Render-context values the programs read.
    float time = 0.0f;
    int texIndex = 0;
};

// One textured, coloured 2D quad in pixels (origin top left).
struct nQuadDraw
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    vector4 color{1, 1, 1, 1};
    // Null: plain colour.
    nTexture2* texture = nullptr;
};

class nGfxBackend
{
public:
    virtual ~nGfxBackend() = default;
    // The backend's name for log lines.
    virtual const char* GetName() const = 0;
    // (width, height) pairs this display offers.
    virtual std::vector<std::pair<int, int>> GetDisplayModes() = 0;
    virtual bool OpenDisplay(const nDisplayMode2& mode) = 0;
    virtual void CloseDisplay() = 0;
    virtual void SetWindowTitle(const char* title) = 0;
    // Takes the window's own events (the input server takes the input
    // events); false once the window was closed.
    virtual bool PumpEvents() = 0;
    // Size of the drawing area in pixels.
    virtual void GetDrawableSize(int& width, int& height) const = 0;
    virtual void SetSystemCursorVisible(bool visible) = 0;

    virtual void BeginFrame(const vector4& clearColor) = 0;
    virtual void DrawMesh(const nMeshDraw& draw) = 0;
    virtual void DrawQuad(const nQuadDraw& quad) = 0;
    // Adds a closed shadow volume (world-space triangles, three corners
    // each, wound counter-clockwise seen from outside) to this frame's
    // shadow mask.
    virtual void DrawShadowVolume(const std::vector<vector3>& triangles, const matrix44& viewProjection) = 0;
    // False for a backend that draws nothing: callers may leave out building
    // geometry that only drawing would use.
    virtual bool DrawsGeometry() const { return true; }
    // Shades the pixels inside the frame's shadow volumes with the colour.
    virtual void FinishShadows(const vector4& color) = 0;
    // Shows the frame; with `capture` a copy of it is kept for CaptureLastFrame.
    virtual void Present(bool capture) = 0;
    // False when there is no picture (no frame presented, or a headless backend).
    virtual bool CaptureLastFrame(nImage& out) = 0;
};

#endif
