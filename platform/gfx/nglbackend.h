/*
 * Puts the drawing calls of nGfxBackend on top of one SDL window and one GL context, with the GL
 * object names kept as members. Those names mean something only while the context exists, so they
 * have to be deleted before it is. Meshes, quads and shadow volumes each have their own shader
 * program state.
 */
#ifndef N_GLBACKEND_H
#define N_GLBACKEND_H
// The real backend: an SDL2 window with an OpenGL 3.3 core context. Meshes
// and textures are uploaded on first use and again when they change; a
// texture that is not loaded draws as a checker pattern.
#include "gfx/ngfxbackend.h"
#include <cstdint>

struct SDL_Window;
class nResource;

class nGLBackend : public nGfxBackend
{
public:
    // A mat4 takes 16 uniform components, so 48 joints take 768 of the 1024 that GL 3.3 guarantees
    // a vertex shader; 64 would use up all of them and leave no room for the other matrices.
    static constexpr int MaxJoints = 48;

    nGLBackend();
    ~nGLBackend() override;

    const char* GetName() const override { return "gl"; }
    std::vector<std::pair<int, int>> GetDisplayModes() override;
    bool OpenDisplay(const nDisplayMode2& mode) override;
    void CloseDisplay() override;
    void SetWindowTitle(const char* title) override;
    bool PumpEvents() override;
    void GetDrawableSize(int& width, int& height) const override;
    void SetSystemCursorVisible(bool visible) override;
    void BeginFrame(const vector4& clearColor) override;
    void DrawMesh(const nMeshDraw& draw) override;
    void DrawQuad(const nQuadDraw& quad) override;
    void DrawShadowVolume(const std::vector<vector3>& triangles, const matrix44& viewProjection) override;
    void FinishShadows(const vector4& color) override;
    void Present(bool capture) override;
    bool CaptureLastFrame(nImage& out) override;

private:
    // Uniform locations belong to one linked program, so each mesh program needs its own set. Only
    // `program` has an initial value; the locations must be filled in before use.
    struct MeshProgram
    {
        unsigned int program = 0;
        int model, viewProj, uvScale, uvOffset, joints, diffMap, lit, lightPos, lightRange;
        int lightAmbient, lightDiffuse, lightSpecular, lightDiffuse1, lightSpecular1;
        int matAmbient, matDiffuse, matSpecular, matEmissive, matSpecularPower, eyePos;
        int transparency, alphaRef, intensity;
    };

    bool CreatePrograms();
    bool BuildMeshProgram(MeshProgram& p, bool skinned);
    unsigned int CreateTexture(const nImage& image);
    unsigned int TextureOf(nTexture2* texture);
    bool BindMesh(nMesh2* mesh);
    void ApplyRenderState(const nMeshDraw& draw, bool& blended);
    void SetMaterialUniforms(const MeshProgram& p, const nMeshDraw& draw);
    void FlushQuads();
    void DestroyGLObjects();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoInitialised = false;
    bool closed = false;
    MeshProgram staticProgram;
    MeshProgram skinnedProgram;
    unsigned int quadProgram = 0;
    // -1 is GL's location for a missing uniform, and setting it is silently ignored.
    int quadScreenSize = -1;
    unsigned int quadVao = 0, quadVbo = 0;
    unsigned int shadowProgram = 0;
    int shadowViewProj = -1;
    unsigned int shadowVao = 0, shadowVbo = 0;
    unsigned int whiteTexture = 0, checkerTexture = 0;
    // One texture name sits beside this list, so the pending vertices can belong to only one
    // texture at a time.
    std::vector<float> quadVertices;
    unsigned int quadTexture = 0;
    nImage lastFrame;
    bool hasLastFrame = false;
};

#endif
