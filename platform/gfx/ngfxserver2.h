#ifndef N_GFXSERVER2_H
#define N_GFXSERVER2_H
// The graphics server at "/sys/servers/gfx": display mode, window, camera
// and transforms, feature set, mouse cursor, text and 2D quads, and the
// mesh draws of the scene server. The backend is chosen by ZRV_VIDEO:
// "gl" (default) or "null", which keeps every state and draws nothing.
// ZRV_FRAMES makes Trigger answer false after that many frames; with
// ZRV_SCREENSHOT the last frame is written there as PNG when the display
// closes.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "gfx/ncamera2.h"
#include "gfx/ndisplaymode2.h"
#include "gfx/nmousecursor.h"
#include "gfx/nrectangle.h"
#include "gfx/ngfxdevice.h"
#include "gfx/ngfxbackend.h"
#include "gfx/nlight.h"
#include "math/matrix44.h"
#include "math/vector2.h"
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class nFont2;
class nMesh2;
class nShader2;
class nTexture2;

class nGfxServer2 : public nRoot
{
public:
    enum TransformType { Model, View, InvView, Projection, ModelView, NumTransformTypes };
    enum FeatureSet { InvalidFeatureSet = 0, DX7 = 1, DX8 = 2, DX8SB = 3, DX9 = 4, DX9FLT = 5 };
    enum CursorVisibility { None = 0, System = 1, Custom = 2 };
    // DrawText flags; several may be or-ed together.
    enum TextFlags { TextLeft = 0, TextCenter = 1, TextRight = 2, TextVCenter = 4, TextBottom = 8, TextWordBreak = 16, TextClip = 32 };

    nGfxServer2();
    // The server of the process, or null.
    static nGfxServer2* Instance() { return instance; }
    const char* GetBackendName() const { return backend->GetName(); }

    // Display.
    void SetDisplayMode(const nDisplayMode2& mode) { displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const { return displayMode; }
    bool OpenDisplay();
    void CloseDisplay();
    bool IsDisplayOpen() const { return displayOpen; }
    void SetWindowTitle(const char* title);
    // Size of the drawing area in pixels (the mode's while none is open).
    int GetDisplayWidth() const;
    int GetDisplayHeight() const;
    // Non-null from OpenDisplay to CloseDisplay; the standard-shape builders take it.
    nGfxDevice* d3d9Device = nullptr;

    // Once per frame: takes the window's events (the input server takes the
    // keyboard and mouse from the same queue); false once the window was
    // closed or the frame budget is spent.
    bool Trigger();
    int GetFrameCount() const { return frameCount; }

    // Camera and transforms. Setting View also sets InvView and ModelView;
    // Model sets ModelView.
    void SetCamera(const nCamera2& cam);
    const nCamera2& GetCamera() const { return camera; }
    void SetTransform(TransformType type, const matrix44& m);
    const matrix44& GetTransform(TransformType type) const;
    // Both backends answer DX9, so transparency is always a float.
    FeatureSet GetFeatureSet() const { return DX9; }

    // Mouse cursor: the texture is loaded when the cursor is set.
    void SetMouseCursor(const nMouseCursor& cursor);
    const nMouseCursor& GetMouseCursor() const { return mouseCursor; }
    void SetCursorVisibility(CursorVisibility v);
    CursorVisibility GetCursorVisibility() const { return cursorVisibility; }
    // Draws the custom cursor at a position in screen fractions when its
    // visibility is Custom; the GUI calls it last in its render.
    void DrawMouseCursor(const vector2& pos);

    // Text. Fonts by name; sizes and positions in screen fractions (0..1,
    // origin top left). An unknown font name logs once and draws with the
    // default font (DejaVu Sans, 16 pixels).
    bool AddFont(const char* name, const char* fileOrFamily, int pixelHeight, bool bold, bool italic);
    bool HasFont(const char* name) const;
    void DrawText(const char* text, const char* fontName, const nRectangle& rect, const vector4& color, int flags);
    void DrawText(const char* text, const char* fontName, const vector2& pos, const vector4& color);
    vector2 GetTextExtent(const char* fontName, const char* text);
    float GetTextHeight(const char* fontName);

    // A 2D quad in screen fractions with a texture rectangle (texture null:
    // plain colour).
    void DrawQuad(const nRectangle& rect, const nRectangle& uv, nTexture2* texture, const vector4& color);

    // One frame of the scene server.
    bool BeginScene(const vector4& clearColor);
    void SetLight(const nLight& l) { light = l; }
    const nLight& GetLight() const { return light; }
    // The shading of the following mesh draws: a shader (null: default
    // solid), its parameters and the render-context values "time" and
    // "texindex".
    void SetShading(nShader2* shader, const nShaderParams& params, float time, int texIndex);
    void SetShadingArg(nShaderState::Param p, const nShaderArg& arg) { shadingParams.SetArg(p, arg); }
    // Draws one mesh group with the current shading, the Model transform and
    // the light; joint matrices feed the skinned programs.
    void DrawMeshGroup(nMesh2* mesh, int group, const matrix44* joints = nullptr, int numJoints = 0);
    // Stencil shadows: closed volumes in world space (see nGfxBackend),
    // then one FinishShadows darkens what lies inside them.
    void DrawShadowVolume(const std::vector<vector3>& worldTriangles);
    // Whether the device draws at all; the null device only counts.
    bool DrawsGeometry() const;
    // A volume cast on a device that draws nothing: counted, never built.
    void CountShadowVolume();
    void FinishShadows();
    void EndScene() { inScene = false; }
    void PresentScene();
    bool IsInScene() const { return inScene; }
    // The backend, for tests and benchmarks that count draws.
    nGfxBackend* GetBackend() const { return backend.get(); }
    // Writes the last presented frame as PNG; false when there is none.
    bool SaveScreenshot(const char* path);

protected:
    ~nGfxServer2() override;

private:
    void BuildDisplayModeList();
    nFont2* FindFont(const char* name);
    void DrawTextLine(nFont2* font, const std::vector<uint32_t>& line, float x, float y, const vector4& color,
                      const nRectangle* clip);

    static nGfxServer2* instance;
    std::unique_ptr<nGfxBackend> backend;
    nGfxDevice device;
    nDisplayMode2 displayMode;
    bool displayOpen = false;
    bool inScene = false;
    int frameCount = 0;
    bool budgetSpentLogged = false;
    int frameBudget = -1;
    std::string screenshotPath;
    nCamera2 camera;
    matrix44 transforms[NumTransformTypes];
    nLight light;
    nShader2* shadingShader = nullptr;
    nShaderParams shadingParams;
    float shadingTime = 0.0f;
    int shadingTexIndex = 0;
    int shadowVolumes = 0;
    nMouseCursor mouseCursor;
    nRef<nTexture2> cursorTexture;
    CursorVisibility cursorVisibility = System;
    std::map<std::string, std::unique_ptr<nFont2>> fonts;
    std::set<std::string> warnedFonts;
};

#endif
