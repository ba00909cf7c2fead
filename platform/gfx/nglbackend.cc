/*
 * Draws frames with OpenGL 3.3 core in an SDL window. OpenDisplay creates window, context,
 * programs and helper textures; a frame then runs from BeginFrame through the draw calls to
 * Present. Quads collect in quadVertices and reach GL in FlushQuads, which runs on a change of
 * texture and before meshes, shadows and the swap, so the order of calls is kept. Textures and
 * meshes are uploaded at first use and cached on the resource, and a cached copy counts while its
 * context serial and generation still match.
 */
#include "gfx/nglbackend.h"
#include "gfx/nglshadersources.h"
#include "input/nsdleventranges.h"
#include "mesh/nmesh2.h"
#include "resource/nshader2.h"
#include "resource/ntexture2.h"
#include "kernel/nlog.h"
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Serial of the live GL context; device data of an older one is stale.
unsigned int liveContext = 0;
// Raised before use, so the first context gets 1 and 0 is left to mean that no context is live.
unsigned int contextCounter = 0;

// The GL copy of a texture. A GL name has meaning just inside its own context, so the serial is
// stored beside it.
struct GLTextureData : public nDeviceData
{
    unsigned int context = 0;
    unsigned int generation = 0;
    GLuint texture = 0;
    ~GLTextureData() override
    {
        // After its context is gone the name is gone too, and the same number may belong to
        // another texture in a newer context.
        if (context == liveContext && texture)
            glDeleteTextures(1, &texture);
    }
};

// The GL copy of a mesh: the vertex array holds the attribute layout and the index binding, the
// two buffers hold the data.
struct GLMeshData : public nDeviceData
{
    unsigned int context = 0;
    unsigned int generation = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    ~GLMeshData() override
    {
        // Names from an older context are left alone for the same reason as in GLTextureData.
        if (context != liveContext)
            return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// Returns the shader's name, or 0 after logging the compiler's message. The caller owns the
// result.
GLuint Compile(GLenum kind, const std::string& source)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        n_printf("nGLBackend: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& defines, const char* vs, const char* fs)
{
    // GLSL wants the version line ahead of everything but comments and blanks, so the defines are
    // placed after it and before the source.
    std::string head = "#version 330 core\n" + defines;
    GLuint v = Compile(GL_VERTEX_SHADER, head + vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs);
    if (!v || !f)
        return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader lives on until its program is deleted, so these calls just hand the
    // lifetime over to the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        n_printf("nGLBackend: program does not link: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Reads a parameter as a number whatever numeric type it was set with: true becomes 1 and a Float4
// gives its x. An argument of another type gives the fallback.
float ParamFloat(const nShaderParams& params, nShaderState::Param p, float fallback)
{
    const nShaderArg& arg = params.GetArg(p);
    switch (arg.GetType()) {
    case nShaderArg::Float: return arg.GetFloat();
    case nShaderArg::Int: return float(arg.GetInt());
    case nShaderArg::Bool: return arg.GetBool() ? 1.0f : 0.0f;
    case nShaderArg::Float4: return arg.GetFloat4().x;
    default: return fallback;
    }
}

vector4 ParamFloat4(const nShaderParams& params, nShaderState::Param p, const vector4& fallback)
{
    const nShaderArg& arg = params.GetArg(p);
    // No conversion here: a colour that was set as a single float gives the fallback.
    return arg.GetType() == nShaderArg::Float4 ? arg.GetFloat4() : fallback;
}

}

nGLBackend::nGLBackend() = default;

nGLBackend::~nGLBackend()
{
    CloseDisplay();
}

std::vector<std::pair<int, int>> nGLBackend::GetDisplayModes()
{
    std::vector<std::pair<int, int>> modes;
    // The server asks for modes before any display is open, so video is started just for the
    // query. SDL counts these starts, so the matching quit doesn't end a display that is in use.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; i++) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) == 0) {
                std::pair<int, int> size(m.w, m.h);
                // SDL lists a size again for each refresh rate or pixel format, and the list
                // should hold it once.
                if (std::find(modes.begin(), modes.end(), size) == modes.end())
                    modes.push_back(size);
            }
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Without a usable display a fixed list stands in, so callers get at least one mode.
    if (modes.empty())
        modes = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    return modes;
}

// Sets up everything a frame needs or, on failure, undoes what was done and answers false.
bool nGLBackend::OpenDisplay(const nDisplayMode2& mode)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        n_printf("nGLBackend: can't open the display: %s\n", SDL_GetError());
        return false;
    }
    // Recorded at once, so that CloseDisplay balances the start above even when a later step
    // fails.
    videoInitialised = true;
    const bool deep = mode.GetBpp() == nDisplayMode2::Bpp32;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The shadow volumes count in the stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Other depths than 32 bits ask for 5, 6 and 5 bits of red, green and blue, which makes 16.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (mode.GetType() == nDisplayMode2::Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    window = SDL_CreateWindow(mode.GetWindowTitle(), mode.GetXPos(), mode.GetYPos(), mode.GetWidth(), mode.GetHeight(), flags);
    if (window)
        context = SDL_GL_CreateContext(window);
    if (!window || !context) {
        // The message is logged before the cleanup, whose SDL calls could replace the error text.
        n_printf("nGLBackend: can't open a %dx%d OpenGL 3.3 window: %s\n", mode.GetWidth(), mode.GetHeight(), SDL_GetError());
        CloseDisplay();
        return false;
    }
    // A new serial makes each texture and mesh uploaded to an earlier context stale, so it is
    // uploaded again at its next use.
    liveContext = ++contextCounter;
    SDL_GL_SetSwapInterval(mode.GetVerticalSync() ? 1 : 0);
    if (!CreatePrograms()) {
        CloseDisplay();
        return false;
    }
    // A close request or a picture from an earlier window must not carry over to this one.
    closed = false;
    hasLastFrame = false;
    return true;
}

// Builds one of the two variants of the mesh program and looks up its uniforms once, so that draws
// need no lookup by name.
bool nGLBackend::BuildMeshProgram(MeshProgram& p, bool skinned)
{
    // The size of the shader's joint array comes from the same constant that limits the upload in
    // DrawMesh.
    std::string defines = skinned ? "#define SKINNED\n#define MAX_JOINTS " + std::to_string(MaxJoints) + "\n" : "";
    p.program = Link(defines, nMeshVertexSource, nMeshFragmentSource);
    if (!p.program)
        return false;
    // A name that the variant doesn't use gives -1, and glUniform calls ignore that location, so
    // both variants can share the code that sets the values.
    auto loc = [&](const char* name) { return glGetUniformLocation(p.program, name); };
    p.model = loc("uModel");
    p.viewProj = loc("uViewProj");
    p.uvScale = loc("uUvScale");
    p.uvOffset = loc("uUvOffset");
    p.joints = loc("uJoints");
    p.diffMap = loc("uDiffMap");
    p.lit = loc("uLit");
    p.lightPos = loc("uLightPos");
    p.lightRange = loc("uLightRange");
    p.lightAmbient = loc("uLightAmbient");
    p.lightDiffuse = loc("uLightDiffuse");
    p.lightSpecular = loc("uLightSpecular");
    p.lightDiffuse1 = loc("uLightDiffuse1");
    p.lightSpecular1 = loc("uLightSpecular1");
    p.matAmbient = loc("uMatAmbient");
    p.matDiffuse = loc("uMatDiffuse");
    p.matSpecular = loc("uMatSpecular");
    p.matEmissive = loc("uMatEmissive");
    p.matSpecularPower = loc("uMatSpecularPower");
    p.eyePos = loc("uEyePos");
    p.transparency = loc("uTransparency");
    p.alphaRef = loc("uAlphaRef");
    p.intensity = loc("uIntensity");
    return true;
}

// Needs the new context to be current. After a failure part of the objects may exist; OpenDisplay
// then calls CloseDisplay, which removes them.
bool nGLBackend::CreatePrograms()
{
    if (!BuildMeshProgram(staticProgram, false) || !BuildMeshProgram(skinnedProgram, true))
        return false;
    quadProgram = Link("", nQuadVertexSource, nQuadFragmentSource);
    if (!quadProgram)
        return false;
    quadScreenSize = glGetUniformLocation(quadProgram, "uScreenSize");
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer is
    // bound before the layout is described.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    // One vertex is x, y, u, v and four colour values: 32 bytes, with the texture coordinates at
    // byte 8 and the colour at byte 16. DrawQuad writes the same order.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    shadowProgram = Link("", nShadowVertexSource, nShadowFragmentSource);
    if (!shadowProgram)
        return false;
    shadowViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    // Bare positions, 12 bytes apart; DrawShadowVolume uploads vector3 values as they lie in
    // memory, so that type has to stay three packed floats.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    nImage white(1, 1);
    // One opaque white pixel of four bytes, which TextureOf hands out when a draw has no texture.
    std::memset(white.GetData(), 255, 4);
    whiteTexture = CreateTexture(white);
    // TextureOf hands this out for a texture that isn't loaded, which makes the gap visible in the
    // picture.
    checkerTexture = CreateTexture(nImage::Checker(64, 8));
    return true;
}

// Must run while the context is current. GL ignores the name 0 in these deletes, so it also clears
// up after a CreatePrograms that stopped halfway.
void nGLBackend::DestroyGLObjects()
{
    glDeleteProgram(staticProgram.program);
    glDeleteProgram(skinnedProgram.program);
    glDeleteProgram(quadProgram);
    glDeleteProgram(shadowProgram);
    glDeleteVertexArrays(1, &shadowVao);
    glDeleteBuffers(1, &shadowVbo);
    // The names are reset so that none of them is mistaken for an object of the next context.
    shadowProgram = shadowVao = shadowVbo = 0;
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &checkerTexture);
    staticProgram = MeshProgram();
    skinnedProgram = MeshProgram();
    quadProgram = quadVao = quadVbo = whiteTexture = checkerTexture = 0;
}

// Tears down in reverse order of creation: GL objects, context, window, SDL video. Each step tests
// its own handle, so this works after a failed OpenDisplay and when called twice.
void nGLBackend::CloseDisplay()
{
    if (context) {
        DestroyGLObjects();
        SDL_GL_DeleteContext(context);
        context = nullptr;
        // From here on, device data destroyed together with its texture or mesh makes no GL calls,
        // since no context is there to take them.
        liveContext = 0;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInitialised = false;
    }
    // Quads that were collected but not flushed belong to the closed window.
    quadVertices.clear();
}

void nGLBackend::SetWindowTitle(const char* title)
{
    if (window)
        SDL_SetWindowTitle(window, title);
}

// Empties the queue of everything but input events and notes a request to close. The flag stays
// set until the next successful OpenDisplay.
bool nGLBackend::PumpEvents()
{
    if (!window)
        return !closed;
    SDL_PumpEvents();
    // Two ranges leave out the input events between them, which stay queued for the input server.
    const Uint32 ranges[2][2] = {{SDL_FIRSTEVENT, N_SDL_INPUT_FIRST - 1}, {N_SDL_INPUT_LAST + 1, SDL_LASTEVENT}};
    SDL_Event events[64];
    for (const auto& range : ranges) {
        int count;
        // Takes up to 64 events at a time until the range is empty; a negative count, which
        // reports an error, ends the loop too.
        while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, range[0], range[1])) > 0)
            for (int i = 0; i < count; i++)
                if (events[i].type == SDL_QUIT
                    || (events[i].type == SDL_WINDOWEVENT && events[i].window.event == SDL_WINDOWEVENT_CLOSE))
                    closed = true;
    }
    return !closed;
}

void nGLBackend::GetDrawableSize(int& width, int& height) const
{
    // Zero without a window, which makes the server fall back to the size in the display mode.
    width = height = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &width, &height);
}

void nGLBackend::SetSystemCursorVisible(bool visible)
{
    if (videoInitialised)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void nGLBackend::BeginFrame(const vector4& clearColor)
{
    if (!context)
        return;
    int w, h;
    GetDrawableSize(w, h);
    // Set anew each frame, so a changed drawing area is picked up.
    glViewport(0, 0, w, h);
    // glClear obeys the depth mask, and blended meshes or shadow volumes may have left it off; the
    // old depth values would then stay.
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
    // The shadow volumes count up and down from zero.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Uploads the image and returns a name that the caller owns. The texture stays bound on the active
// unit, so a caller has to bind its own afterwards.
unsigned int nGLBackend::CreateTexture(const nImage& image)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.GetWidth(), image.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.GetData());
    // The minifying filter below reads mipmaps, and without them the texture would be incomplete
    // and not sample its image.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates outside 0 to 1 wrap around, which lets UVScroll move a texture without end.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

// Finds the GL name for a texture and uploads it if needed: white for null, the checker for one
// that isn't loaded, otherwise the copy cached on the texture.
unsigned int nGLBackend::TextureOf(nTexture2* texture)
{
    if (!texture)
        return whiteTexture;
    if (!texture->IsLoaded())
        return checkerTexture;
    GLTextureData* data = static_cast<GLTextureData*>(texture->GetDeviceData());
    // A copy is stale when it belongs to another context or when the image has changed since,
    // which shows in the generation.
    if (!data || data->context != liveContext || data->generation != texture->GetGeneration()) {
        data = new GLTextureData;
        data->context = liveContext;
        data->generation = texture->GetGeneration();
        // The lock is held while GL reads the pixels; glTexImage2D has copied them when it
        // returns.
        texture->LockMutex();
        data->texture = CreateTexture(texture->GetImage());
        texture->UnlockMutex();
        texture->SetDeviceData(data);
    }
    return data->texture;
}

// Leaves the mesh's vertex array bound for the draw that follows, uploading the mesh first if it
// has no current copy. False means there is nothing to draw.
bool nGLBackend::BindMesh(nMesh2* mesh)
{
    if (!mesh->IsLoaded() || mesh->GetNumVertices() == 0 || mesh->GetNumIndices() == 0)
        return false;
    GLMeshData* data = static_cast<GLMeshData*>(mesh->GetDeviceData());
    if (data && data->context == liveContext && data->generation == mesh->GetGeneration()) {
        // The vertex array brings back the attribute layout and the index buffer in one call.
        glBindVertexArray(data->vao);
        return true;
    }
    data = new GLMeshData;
    data->context = liveContext;
    glGenVertexArrays(1, &data->vao);
    glGenBuffers(1, &data->vbo);
    glGenBuffers(1, &data->ibo);
    glBindVertexArray(data->vao);
    const int width = mesh->GetVertexWidth();
    glBindBuffer(GL_ARRAY_BUFFER, data->vbo);
    // glBufferData copies the data before it returns, so the lock can be released right after it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(mesh->GetNumVertices()) * size_t(width) * sizeof(float)), mesh->LockVertices(), GL_STATIC_DRAW);
    mesh->UnlockMutex();
    // The index buffer binding is part of the vertex array's state, so this has to happen while
    // that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, data->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(mesh->GetNumIndices()) * sizeof(uint16_t)), mesh->LockIndices(), GL_STATIC_DRAW);
    mesh->UnlockMutex();
    data->generation = mesh->GetGeneration();
    // Attribute slots of the mesh program; components the mesh lacks keep a constant.
    const int slots[][2] = {{nMesh2::Coord, 0}, {nMesh2::Normal, 1}, {nMesh2::Uv0, 2}, {nMesh2::Color, 3},
                            {nMesh2::Weights, 4}, {nMesh2::JIndices, 5}};
    int offset = 0;
    // Walks the component bits from the lowest up, which has to be the order in which the
    // components lie in a vertex.
    for (int bit = 1; bit <= nMesh2::JIndices; bit <<= 1) {
        if (!(mesh->GetVertexComponents() & bit))
            continue;
        for (const auto& slot : slots)
            if (slot[0] == bit) {
                glEnableVertexAttribArray(GLuint(slot[1]));
                glVertexAttribPointer(GLuint(slot[1]), nMesh2::GetComponentWidth(bit), GL_FLOAT, GL_FALSE,
                                      GLsizei(width * sizeof(float)), reinterpret_cast<void*>(size_t(offset) * sizeof(float)));
            }
        // Advances for components without a slot too, or the ones after them would be read from
        // the wrong place. Offsets count floats: after two components of width 3 the next starts
        // at 6, which is byte 24.
        offset += nMesh2::GetComponentWidth(bit);
    }
    mesh->SetDeviceData(data);
    return true;
}

// Sets the blend, depth and cull state for one mesh. It sets each of these states whatever the
// last draw left, so meshes can come in any order.
void nGLBackend::ApplyRenderState(const nMeshDraw& draw, bool& blended)
{
    const nShaderParams& params = *draw.params;
    nShader2::Blend blend = draw.shader ? draw.shader->GetBlend() : nShader2::Opaque;
    // A shader with its own blend mode keeps it. An opaque shader, or none at all, changes to
    // alpha blending when the parameters ask for it, as a float transparency of 0.5 does.
    if (blend == nShader2::Opaque && (ParamFloat(params, nShaderState::AlphaBlendEnable, 0.0f) != 0.0f
                                      || ParamFloat(params, nShaderState::MatTransparency, 1.0f) < 1.0f))
        blend = nShader2::AlphaBlend;
    blended = blend != nShader2::Opaque;
    if (blend == nShader2::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Additive leaves the picture behind at full strength and adds to it; alpha blending
        // weakens it by the source's alpha.
        glBlendFunc(GL_SRC_ALPHA, blend == nShader2::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so the same geometry can be drawn again over itself.
    glDepthFunc(GL_LEQUAL);
    const float bias = ParamFloat(params, nShaderState::DepthBias, 0.0f);
    if (bias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The sign is turned because a negative offset brings a surface closer: a bias of 1 lifts
        // a decal off the wall that it lies on.
        glPolygonOffset(-bias, -bias);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Unless a parameter says otherwise, blended meshes don't write depth, so they don't hide what
    // is drawn behind them later. By the same default their back faces stay visible.
    glDepthMask(ParamFloat(params, nShaderState::ZWriteEnable, blended ? 0.0f : 1.0f) != 0.0f ? GL_TRUE : GL_FALSE);
    if (ParamFloat(params, nShaderState::CullMode, blended ? 0.0f : 1.0f) != 0.0f)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void nGLBackend::SetMaterialUniforms(const MeshProgram& p, const nMeshDraw& draw)
{
    const nShaderParams& params = *draw.params;
    const nLight& light = draw.light;
    const vector4 one(1, 1, 1, 1);
    auto set4 = [](int loc, const vector4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); };
    // A draw without a shader counts as lit.
    glUniform1i(p.lit, draw.shader && !draw.shader->IsLit() ? 0 : 1);
    if (light.type == nLight::Point)
        glUniform4f(p.lightPos, light.position.x, light.position.y, light.position.z, 1.0f);
    else
        glUniform4f(p.lightPos, light.direction.x, light.direction.y, light.direction.z, 0.0f);
    glUniform1f(p.lightRange, light.range);
    set4(p.lightAmbient, light.ambient);
    set4(p.lightDiffuse, light.diffuse);
    set4(p.lightSpecular, light.specular);
    set4(p.lightDiffuse1, light.diffuse1);
    set4(p.lightSpecular1, light.specular1);
    set4(p.matAmbient, ParamFloat4(params, nShaderState::MatAmbient, one));
    set4(p.matDiffuse, ParamFloat4(params, nShaderState::MatDiffuse, one));
    set4(p.matSpecular, ParamFloat4(params, nShaderState::MatSpecular, vector4(0.2f, 0.2f, 0.2f, 1.0f)));
    set4(p.matEmissive, ParamFloat4(params, nShaderState::MatEmissive, vector4()));
    glUniform1f(p.matSpecularPower, ParamFloat(params, nShaderState::MatSpecularPower, 32.0f));
    glUniform1f(p.alphaRef, ParamFloat(params, nShaderState::AlphaRef, 0.0f));
    glUniform1f(p.intensity, ParamFloat(params, nShaderState::Intensity0, 1.0f));
    // A packed colour carries the transparency in its top byte; -1 means none.
    const nShaderArg& t = params.GetArg(nShaderState::MatTransparency);
    // A float is clamped to 0..1. A packed value such as 0x80FFFFFF has 128 in its top byte and
    // gives 128 / 255, about 0.5.
    float transparency = 1.0f;
    if (t.GetType() == nShaderArg::Float)
        transparency = n_saturate(t.GetFloat());
    else if (t.GetType() == nShaderArg::Int && t.GetInt() != -1)
        transparency = float((uint32_t(t.GetInt()) >> 24) & 255) / 255.0f;
    glUniform1f(p.transparency, transparency);
    // The eye sits at the origin of view space, so its world position is the translation of the
    // inverted view matrix.
    matrix44 invView = draw.view;
    invView.invert();
    const vector3 eye = invView.pos_component();
    glUniform3f(p.eyePos, eye.x, eye.y, eye.z);
    // Frame atlases: "texindex" picks one of TexFrames frames side by side.
    const int frames = std::max(1, int(ParamFloat(params, nShaderState::TexFrames, 1.0f)));
    // The remainder of a negative number is negative or zero in C++, so the frame count is added
    // and the remainder taken again: -1 with 4 frames gives -1, then 3, and frame 3 is drawn.
    const int frame = ((draw.texIndex % frames) + frames) % frames;
    const vector4 scroll = ParamFloat4(params, nShaderState::UVScroll, vector4());
    glUniform2f(p.uvScale, 1.0f / float(frames), 1.0f);
    // Frame 2 of 4 starts at u 0.5 and is 0.25 wide. Scrolling adds its speed times the time on
    // top.
    glUniform2f(p.uvOffset, float(frame) / float(frames) + scroll.x * draw.time, scroll.y * draw.time);
}

// Draws one group of a mesh. The steps share GL's current program and vertex array, so nothing
// that binds others may come between BindMesh and the draw call.
void nGLBackend::DrawMesh(const nMeshDraw& draw)
{
    if (!context || !draw.mesh || !draw.params)
        return;
    // Quads requested earlier have to be painted first. It also has to come before BindMesh,
    // because a flush unbinds the vertex array.
    FlushQuads();
    if (draw.group < 0 || draw.group >= draw.mesh->GetNumGroups() || !BindMesh(draw.mesh))
        return;
    // A skinned shader without joint matrices is drawn with the static program, so the mesh
    // appears unskinned.
    const bool skinned = draw.shader && draw.shader->IsSkinned() && draw.joints && draw.numJoints > 0;
    const MeshProgram& p = skinned ? skinnedProgram : staticProgram;
    glUseProgram(p.program);
    bool blended = false;
    ApplyRenderState(draw, blended);
    // These constants belong to the context and not to the vertex array, so they are set for each
    // draw. A mesh without colours gets white, one without weights hangs fully on its first joint.
    const int components = draw.mesh->GetVertexComponents();
    if (!(components & nMesh2::Normal))
        glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    if (!(components & nMesh2::Uv0))
        glVertexAttrib2f(2, 0.0f, 0.0f);
    if (!(components & nMesh2::Color))
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!(components & nMesh2::Weights))
        glVertexAttrib4f(4, 1.0f, 0.0f, 0.0f, 0.0f);
    if (!(components & nMesh2::JIndices))
        glVertexAttrib4f(5, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &draw.model.m[0][0]);
    // View stands left of projection, the same order in which the server multiplies model and
    // view.
    const matrix44 viewProj = draw.view * draw.projection;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    // Joints beyond the size of the shader's array are left out, as the upload must not run past
    // it.
    if (skinned)
        glUniformMatrix4fv(p.joints, std::min(draw.numJoints, int(MaxJoints)), GL_FALSE, &draw.joints[0].m[0][0]);
    SetMaterialUniforms(p, draw);
    const nShaderArg& tex = draw.params->GetArg(nShaderState::DiffMap0);
    glActiveTexture(GL_TEXTURE0);
    // An argument of another type counts as no texture and gives white.
    glBindTexture(GL_TEXTURE_2D, TextureOf(tex.GetType() == nShaderArg::Texture ? tex.GetTexture() : nullptr));
    glUniform1i(p.diffMap, 0);
    const nMeshGroup& g = draw.mesh->Group(draw.group);
    // The last argument is a byte offset into the bound index buffer: a group that starts at index
    // 30 begins at byte 60.
    glDrawElements(GL_TRIANGLES, g.GetNumIndices(), GL_UNSIGNED_SHORT, reinterpret_cast<void*>(size_t(g.GetFirstIndex()) * sizeof(uint16_t)));
    // Unbound so that a later index buffer binding can't change this mesh's vertex array.
    glBindVertexArray(0);
}

// Adds the quad to the current batch instead of drawing it. Quads with the same texture in a row
// end up in one draw call.
void nGLBackend::DrawQuad(const nQuadDraw& q)
{
    if (!context)
        return;
    unsigned int tex = TextureOf(q.texture);
    // FlushQuads draws with quadTexture, so the old batch has to go out before the new name is
    // stored.
    if (tex != quadTexture)
        FlushQuads();
    quadTexture = tex;
    // Two triangles that share the diagonal from the top left to the bottom right corner.
    const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y0, q.u1, q.v0}, {q.x1, q.y1, q.u1, q.v1},
                                 {q.x0, q.y0, q.u0, q.v0}, {q.x1, q.y1, q.u1, q.v1}, {q.x0, q.y1, q.u0, q.v1}};
    for (const auto& c : corners) {
        // Eight floats per corner in the layout that CreatePrograms set up, so one quad adds 48.
        const float v[8] = {c[0], c[1], c[2], c[3], q.color.x, q.color.y, q.color.z, q.color.w};
        quadVertices.insert(quadVertices.end(), v, v + 8);
    }
}

// Draws the collected quads and empties the batch. It doesn't touch the stencil test, and
// FinishShadows relies on that to mask its quad.
void nGLBackend::FlushQuads()
{
    if (quadVertices.empty())
        return;
    int w, h;
    GetDrawableSize(w, h);
    glUseProgram(quadProgram);
    // The vertices are in pixels, so the program needs the current size of the drawing area.
    glUniform2f(quadScreenSize, float(w), float(h));
    // Quads cover each other in the order of their calls. With the test off GL writes no depth
    // either, so meshes drawn later aren't hidden by them.
    glDisable(GL_DEPTH_TEST);
    // A quad with swapped edges, which turns its winding round, still shows.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, quadTexture);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVertices.size() * sizeof(float)), quadVertices.data(), GL_STREAM_DRAW);
    // Eight floats make one vertex: two quads hold 96 floats, which are 12 vertices.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quadVertices.size() / 8));
    glBindVertexArray(0);
    quadVertices.clear();
}

// Depth-fail counting: a pixel lies inside a closed volume when more of the
// volume's back faces than front faces are behind the scene there.
void nGLBackend::DrawShadowVolume(const std::vector<vector3>& triangles, const matrix44& viewProjection)
{
    if (!context || triangles.empty())
        return;
    // Quads waiting in the batch are painted before the masks below change.
    FlushQuads();
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, &viewProjection.m[0][0]);
    // The volume leaves its mark in the stencil buffer alone; colour and depth of the scene stay
    // as they are.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Front and back faces have to be drawn alike, since the count needs both.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    // The count changes where the depth test fails, up for back faces and down for front faces.
    // Wrapping makes the order of triangles irrelevant: a front face first takes 0 to 255, and the
    // back face brings it back to 0.
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_INCR_WRAP, GL_KEEP);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_DECR_WRAP, GL_KEEP);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(vector3)), triangles.data(), GL_STREAM_DRAW);
    // Integer division drops corners that don't fill a triangle: 7 / 3 * 3 gives 6.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size() / 3 * 3));
    glBindVertexArray(0);
    // With the mask left off, later draws and the next clear would change no colour. The depth
    // mask stays off, but BeginFrame and ApplyRenderState set it themselves.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void nGLBackend::FinishShadows(const vector4& color)
{
    if (!context)
        return;
    // Earlier quads go out while the stencil test is off, or they would show just inside the
    // shadows.
    FlushQuads();
    int w, h;
    GetDrawableSize(w, h);
    nQuadDraw q;
    // The quad starts at 0, 0 and covers the whole drawing area; the stencil test cuts it down to
    // the shadowed pixels.
    q.x1 = float(w);
    q.y1 = float(h);
    q.color = color;
    DrawQuad(q);
    glEnable(GL_STENCIL_TEST);
    // A pixel passes when its count isn't zero, which means that it lies inside at least one
    // volume.
    glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The quad has to be drawn here, while the stencil test is on; left in the batch it would
    // darken the whole picture.
    FlushQuads();
    glDisable(GL_STENCIL_TEST);
}

void nGLBackend::Present(bool capture)
{
    if (!context)
        return;
    // The last quads of the frame would otherwise miss both the copy and the window.
    FlushQuads();
    // The copy is taken before the swap, because the contents of the back buffer are undefined
    // after it.
    if (capture) {
        int w, h;
        GetDrawableSize(w, h);
        lastFrame.Resize(w, h);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame.GetData());
        // glReadPixels delivers the bottom row first, while the image is kept with its top row
        // first.
        lastFrame.FlipRows();
        // Blending leaves odd alpha values in the frame; without this the saved picture would be
        // partly transparent.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                lastFrame.Pixel(x, y)[3] = 255;
        hasLastFrame = true;
    }
    SDL_GL_SwapWindow(window);
}

// Hands out a copy and leaves the target alone when there is none. The frame outlives CloseDisplay
// and is dropped by the next successful OpenDisplay.
bool nGLBackend::CaptureLastFrame(nImage& out)
{
    if (!hasLastFrame)
        return false;
    out = lastFrame;
    return true;
}
