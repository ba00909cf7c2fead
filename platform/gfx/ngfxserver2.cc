/*
 * Turns calls in screen fractions and world space into pixel quads and mesh draws for one backend,
 * which the constructor picks. OpenDisplay has to succeed before BeginScene and PresentScene do
 * anything. SetTransform, SetCamera, SetLight and SetShading store state, and DrawMeshGroup packs
 * what is current into one draw record. Text runs from FindFont through line breaking to
 * DrawTextLine, which draws one quad per visible glyph. BeginScene resets the count of shadow
 * volumes, and FinishShadows darkens the picture when that count is above zero.
 */
#include "gfx/ngfxserver2.h"
#include "gfx/nglbackend.h"
#include "gfx/nnullbackend.h"
#include "gfx/nfont2.h"
#include "resource/nresourceserver.h"
#include "resource/ntexture2.h"
#include "resource/npngwriter.h"
#include "kernel/nkernelserver.h"
#include "kernel/nenv.h"
#include "kernel/nlog.h"
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>

nGfxServer2* nGfxServer2::instance = nullptr;

namespace {

// OpenDisplay and FindFont create this font when it is missing, and FindFont falls back to it.
const char* const DefaultFont = "default";

// A variable that is set but empty counts as unset. The result is a copy, so later changes to the
// environment don't reach it.
std::string EnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? v : fallback;
}

}

nGfxServer2::nGfxServer2()
{
    // The first server registers itself and a second one leaves the pointer alone; the destructor
    // clears it just for the registered one.
    if (!instance)
        instance = this;
    const std::string video = EnvOr("ZRV_VIDEO", "gl");
    if (video == "null")
        backend = std::make_unique<nNullBackend>();
    else {
        if (video != "gl")
            n_printf("nGfxServer2: unknown ZRV_VIDEO '%s', using gl\n", video.c_str());
        backend = std::make_unique<nGLBackend>();
    }
    const std::string frames = EnvOr("ZRV_FRAMES", "");
    // A negative budget is raised to 0, so "-5" makes the very first Trigger answer false. Without
    // the variable the budget stays at -1, which means no limit.
    if (!frames.empty())
        frameBudget = std::max(0, std::atoi(frames.c_str()));
    screenshotPath = EnvOr("ZRV_SCREENSHOT", "");
    // Keeps GetTransform(Projection) in step with the default camera until SetCamera is called.
    transforms[Projection] = camera.GetProjection();
    // Needs the backend from above, which supplies the sizes.
    BuildDisplayModeList();
}

nGfxServer2::~nGfxServer2()
{
    // Goes first, while the backend and the screenshot path still exist, because closing may write
    // the last frame.
    CloseDisplay();
    fonts.clear();
    if (cursorTexture.isvalid())
        cursorTexture->Release();
    if (instance == this)
        instance = nullptr;
}

// Publishes the backend's sizes as nodes in the name tree: a first size of 640x480 becomes mode0
// with width 640 and height 480.
void nGfxServer2::BuildDisplayModeList()
{
    nKernelServer* ks = nKernelServer::Instance();
    // The old list goes as a whole, so a shorter new one leaves no stale modes behind.
    if (nRoot* old = ks->Lookup("/sys/share/display/adapter0/modes"))
        old->Release();
    int index = 0;
    for (const auto& size : backend->GetDisplayModes()) {
        nString path = nString::Printf("/sys/share/display/adapter0/modes/mode%d", index++);
        ks->New("nroot", path.Get());
        static_cast<nEnv*>(ks->New("nenv", (path + "/width").Get()))->SetI(size.first);
        static_cast<nEnv*>(ks->New("nenv", (path + "/height").Get()))->SetI(size.second);
    }
}

bool nGfxServer2::OpenDisplay()
{
    // Opening again closes the old window first, so a changed display mode takes effect; with a
    // screenshot path this also writes the old window's last frame.
    if (displayOpen)
        CloseDisplay();
    // On failure displayOpen stays false and d3d9Device stays null.
    if (!backend->OpenDisplay(displayMode))
        return false;
    displayOpen = true;
    d3d9Device = &device;
    // SetCursorVisibility just stores the value while no display is open, so it is applied here.
    backend->SetSystemCursorVisible(cursorVisibility == System);
    // FindFont returns null for a missing default font without a log line. A font that was already
    // added under this name is kept.
    if (!FindFont(DefaultFont))
        AddFont(DefaultFont, "DejaVu Sans", 16, false, false);
    return true;
}

void nGfxServer2::CloseDisplay()
{
    // A second call does nothing, so the destructor may call this after an explicit close.
    if (!displayOpen)
        return;
    if (!screenshotPath.empty()) {
        if (!SaveScreenshot(screenshotPath.c_str()))
            n_printf("nGfxServer2: %s video, nothing to capture for '%s'\n", backend->GetName(), screenshotPath.c_str());
    }
    backend->CloseDisplay();
    displayOpen = false;
    inScene = false;
    d3d9Device = nullptr;
}

// Saves the copy that the backend kept. PresentScene asks for such a copy when a screenshot path
// is set, and the GL backend keeps none otherwise.
bool nGfxServer2::SaveScreenshot(const char* path)
{
    nImage frame;
    if (!backend->CaptureLastFrame(frame))
        return false;
    if (!nPngWriter::Save(frame, path)) {
        n_printf("nGfxServer2: can't write the screenshot '%s'\n", path);
        return false;
    }
    n_printf("nGfxServer2: screenshot written to '%s'\n", path);
    return true;
}

void nGfxServer2::SetWindowTitle(const char* title)
{
    // Stored in the mode as well, so that a window opened later carries the title.
    displayMode.SetWindowTitle(title);
    backend->SetWindowTitle(title);
}

// The size stays 0 while no display is open or when the backend reports none, and then the mode's
// width is used. Text measures divide by this value.
int nGfxServer2::GetDisplayWidth() const
{
    int w = 0, h = 0;
    if (displayOpen)
        backend->GetDrawableSize(w, h);
    return w > 0 ? w : displayMode.GetWidth();
}

int nGfxServer2::GetDisplayHeight() const
{
    int w = 0, h = 0;
    if (displayOpen)
        backend->GetDrawableSize(w, h);
    return h > 0 ? h : displayMode.GetHeight();
}

bool nGfxServer2::Trigger()
{
    // With a budget of 2, two calls count a frame and pump events; the third finds 2 >= 2 and
    // answers false without doing either.
    if (frameBudget >= 0 && frameCount >= frameBudget) {
        // said once, so a run can tell the budget's end from the game's own
        if (!budgetSpentLogged)
            n_printf("nGfxServer2: the budget of %d frames is spent.\n", frameBudget);
        budgetSpentLogged = true;
        return false;
    }
    frameCount++;
    return backend->PumpEvents();
}

void nGfxServer2::SetCamera(const nCamera2& cam)
{
    camera = cam;
    // Replaces a projection that was set through SetTransform.
    transforms[Projection] = camera.GetProjection();
}

// Stores the matrix and updates what derives from it. View and InvView are kept as a pair, so a
// caller may set either one. A ModelView set directly lasts until Model, View or InvView is next
// set.
void nGfxServer2::SetTransform(TransformType type, const matrix44& m)
{
    n_assert(type >= 0 && type < NumTransformTypes);
    transforms[type] = m;
    if (type == View) {
        transforms[InvView] = m;
        transforms[InvView].invert();
    } else if (type == InvView) {
        transforms[View] = m;
        transforms[View].invert();
    }
    // The model matrix stands on the left, so a point goes through model first and view second.
    // Projection takes no part in this product.
    if (type == View || type == InvView || type == Model)
        transforms[ModelView] = transforms[Model] * transforms[View];
}

const matrix44& nGfxServer2::GetTransform(TransformType type) const
{
    n_assert(type >= 0 && type < NumTransformTypes);
    return transforms[type];
}

void nGfxServer2::SetMouseCursor(const nMouseCursor& cursor)
{
    mouseCursor = cursor;
    // The old texture is released before the new one is requested. An empty file name ends here
    // with no texture, and DrawMouseCursor then draws nothing.
    if (cursorTexture.isvalid())
        cursorTexture->Release();
    cursorTexture.invalidate();
    if (!*cursor.GetFilename())
        return;
    nResource* tex = nResourceServer::Instance()->NewResource("ntexture2", cursor.GetFilename(), nResource::Texture);
    tex->SetFilename(cursor.GetFilename());
    tex->Load();
    cursorTexture = static_cast<nTexture2*>(tex);
}

void nGfxServer2::SetCursorVisibility(CursorVisibility v)
{
    cursorVisibility = v;
    // None and Custom both hide the system pointer; for Custom, DrawMouseCursor draws the
    // replacement.
    if (displayOpen)
        backend->SetSystemCursorVisible(v == System);
}

void nGfxServer2::DrawMouseCursor(const vector2& pos)
{
    if (cursorVisibility != Custom || !cursorTexture.isvalid())
        return;
    nTexture2* tex = cursorTexture.get();
    const float w = float(GetDisplayWidth()), h = float(GetDisplayHeight());
    // A texture that isn't loaded still gets a quad of 32 by 32 pixels, which the GL backend fills
    // with its checker pattern.
    const float tw = tex->IsLoaded() ? float(tex->GetWidth()) : 32.0f;
    const float th = tex->IsLoaded() ? float(tex->GetHeight()) : 32.0f;
    nQuadDraw q;
    // The hotspot lands on the position: at 0.5 on a display 800 pixels wide with a hotspot of 4,
    // the left edge is 400 - 4 = 396.
    q.x0 = pos.x * w - float(mouseCursor.GetHotspotX());
    q.y0 = pos.y * h - float(mouseCursor.GetHotspotY());
    q.x1 = q.x0 + tw;
    q.y1 = q.y0 + th;
    q.texture = tex;
    backend->DrawQuad(q);
}

// The font enters the map after it has loaded, so a failed load leaves an existing font of that
// name in use. A successful one destroys its predecessor, and pointers from FindFont to that one
// become invalid.
bool nGfxServer2::AddFont(const char* name, const char* fileOrFamily, int pixelHeight, bool bold, bool italic)
{
    auto font = std::make_unique<nFont2>();
    if (!font->Load(fileOrFamily, pixelHeight, bold, italic))
        return false;
    fonts[name] = std::move(font);
    return true;
}

bool nGfxServer2::HasFont(const char* name) const
{
    return fonts.count(name) != 0;
}

// Looks up the name, then falls back to the default font, which is created here if text is
// measured before a display was opened. A null name counts as an empty one. The result is null
// when the default font can't be had.
nFont2* nGfxServer2::FindFont(const char* name)
{
    auto it = fonts.find(name ? name : "");
    if (it != fonts.end())
        return it->second.get();
    // A miss on the default name ends here, so OpenDisplay can test for it without a warning.
    if (std::strcmp(name ? name : "", DefaultFont) == 0)
        return nullptr;
    // The insert succeeds the first time a name is missed, which limits the warning to one per
    // name.
    if (warnedFonts.insert(name ? name : "").second)
        n_printf("nGfxServer2: unknown font '%s'\n", name ? name : "");
    it = fonts.find(DefaultFont);
    if (it == fonts.end() && AddFont(DefaultFont, "DejaVu Sans", 16, false, false))
        it = fonts.find(DefaultFont);
    return it == fonts.end() ? nullptr : it->second.get();
}

vector2 nGfxServer2::GetTextExtent(const char* fontName, const char* text)
{
    nFont2* font = FindFont(fontName);
    if (!font)
        return vector2();
    float w, h;
    font->GetExtent(text, w, h);
    // Pixels become screen fractions: a text 200 pixels wide on a display of 800 gives 0.25.
    return vector2(w / float(GetDisplayWidth()), h / float(GetDisplayHeight()));
}

float nGfxServer2::GetTextHeight(const char* fontName)
{
    nFont2* font = FindFont(fontName);
    return font ? float(font->GetLineHeight()) / float(GetDisplayHeight()) : 0.0f;
}

namespace {

// Breaks a paragraph into lines no wider than `width` pixels, at spaces.
void WrapWords(nFont2* font, const std::vector<uint32_t>& para, float width, std::vector<std::vector<uint32_t>>& lines)
{
    // Letters gather in word up to the next space; flushWord then moves the word to the line or
    // starts a new line with it.
    std::vector<uint32_t> line, word;
    auto flushWord = [&]() {
        std::vector<uint32_t> candidate = line;
        // The space goes in just behind existing text, so leading spaces vanish, while a double
        // space inside a line is kept.
        if (!candidate.empty())
            candidate.push_back(' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        // A word is not split: on an empty line it is taken even when it is too wide. With a width
        // of 100 and two words of 60, the first is pushed as a line and the second starts the
        // next.
        if (!line.empty() && font->GetLineWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (uint32_t c : para) {
        if (c == ' ')
            flushWord();
        else
            word.push_back(c);
    }
    // The last word has no space after it. An empty paragraph yields one empty line here, so blank
    // lines keep their height.
    flushWord();
    lines.push_back(line);
}

}

void nGfxServer2::DrawText(const char* text, const char* fontName, const nRectangle& rect, const vector4& color, int flags)
{
    nFont2* font = FindFont(fontName);
    if (!font || !text)
        return;
    const float sw = float(GetDisplayWidth()), sh = float(GetDisplayHeight());
    // Layout is done in pixels because the font measures in pixels.
    const nRectangle px(rect.v0.x * sw, rect.v0.y * sh, rect.v1.x * sw, rect.v1.y * sh);
    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> para;
    // Each newline ends a paragraph; the last one is added after the loop, so a text that ends in
    // a newline gets an empty last line.
    for (uint32_t c : nFont2::DecodeUtf8(text)) {
        if (c != '\n') {
            para.push_back(c);
            continue;
        }
        if (flags & TextWordBreak)
            WrapWords(font, para, px.width(), lines);
        else
            lines.push_back(para);
        para.clear();
    }
    if (flags & TextWordBreak)
        WrapWords(font, para, px.width(), lines);
    else
        lines.push_back(para);
    std::vector<float> widths;
    for (const auto& line : lines)
        widths.push_back(font->GetLineWidth(line));
    const float total = float(lines.size()) * float(font->GetLineHeight());
    float y = px.v0.y;
    // TextVCenter wins over TextBottom, as TextCenter does over TextRight below. Two lines of 20
    // pixels in a rectangle of 100 start (100 - 40) / 2 = 30 pixels down.
    if (flags & TextVCenter)
        y += (px.height() - total) * 0.5f;
    else if (flags & TextBottom)
        y = px.v1.y - total;
    for (size_t i = 0; i < lines.size(); i++, y += float(font->GetLineHeight())) {
        float x = px.v0.x;
        if (flags & TextCenter)
            x += (px.width() - widths[i]) * 0.5f;
        else if (flags & TextRight)
            x = px.v1.x - widths[i];
        DrawTextLine(font, lines[i], x, y, color, (flags & TextClip) ? &px : nullptr);
    }
}

void nGfxServer2::DrawText(const char* text, const char* fontName, const vector2& pos, const vector4& color)
{
    // The flags ask for no wrapping or clipping, so just the top left corner matters; newlines
    // still start new lines.
    DrawText(text, fontName, nRectangle(pos, vector2(1.0f, 1.0f)), color, TextLeft);
}

void nGfxServer2::DrawTextLine(nFont2* font, const std::vector<uint32_t>& line, float x, float y, const vector4& color,
                               const nRectangle* clip)
{
    // A first pass requests every glyph, so that the atlas texture and the atlas size fetched next
    // cover the whole line before any quad is built.
    for (uint32_t c : line)
        font->GetGlyph(c);
    nTexture2* atlas = font->GetAtlas();
    const float aw = float(font->GetAtlasWidth()), ah = float(font->GetAtlasHeight());
    // whole pixels: a glyph one pixel high, as the underscore, vanishes between two rows
    x = std::round(x);
    const float baseline = std::round(y + float(font->GetAscender()));
    for (uint32_t c : line) {
        const nFont2::Glyph& g = font->GetGlyph(c);
        nQuadDraw q;
        q.x0 = x + float(g.bearingX);
        // bearingY counts upwards from the baseline while screen y runs downwards, hence the
        // subtraction.
        q.y0 = baseline - float(g.bearingY);
        q.x1 = q.x0 + float(g.w);
        q.y1 = q.y0 + float(g.h);
        q.u0 = float(g.x) / aw;
        q.v0 = float(g.y) / ah;
        q.u1 = float(g.x + g.w) / aw;
        q.v1 = float(g.y + g.h) / ah;
        q.color = color;
        q.texture = atlas;
        // The pen moves before either skip below, so spaces and clipped glyphs still take up their
        // width.
        x += g.advance;
        if (g.w == 0)
            continue;
        if (clip) {
            // cut the quad to the rectangle, moving its texture coordinates along
            const float cx0 = std::max(q.x0, clip->v0.x), cy0 = std::max(q.y0, clip->v0.y);
            const float cx1 = std::min(q.x1, clip->v1.x), cy1 = std::min(q.y1, clip->v1.y);
            // Drops glyphs wholly outside. It also drops quads without height, so the divisions
            // below have no zero divisor.
            if (cx0 >= cx1 || cy0 >= cy1)
                continue;
            // Texture units per pixel: a quad from x 10 to 20 with u from 0.2 to 0.3 has du 0.01,
            // and a clip edge at 14 moves u0 to 0.24.
            const float du = (q.u1 - q.u0) / (q.x1 - q.x0), dv = (q.v1 - q.v0) / (q.y1 - q.y0);
            q.u0 += (cx0 - q.x0) * du;
            q.u1 -= (q.x1 - cx1) * du;
            q.v0 += (cy0 - q.y0) * dv;
            q.v1 -= (q.y1 - cy1) * dv;
            q.x0 = cx0;
            q.y0 = cy0;
            q.x1 = cx1;
            q.y1 = cy1;
        }
        backend->DrawQuad(q);
    }
}

void nGfxServer2::DrawQuad(const nRectangle& rect, const nRectangle& uv, nTexture2* texture, const vector4& color)
{
    const float sw = float(GetDisplayWidth()), sh = float(GetDisplayHeight());
    nQuadDraw q;
    q.x0 = rect.v0.x * sw;
    q.y0 = rect.v0.y * sh;
    q.x1 = rect.v1.x * sw;
    q.y1 = rect.v1.y * sh;
    // Just the rectangle is scaled to pixels; texture coordinates pass through unchanged.
    q.u0 = uv.v0.x;
    q.v0 = uv.v0.y;
    q.u1 = uv.v1.x;
    q.v1 = uv.v1.y;
    q.color = color;
    q.texture = texture;
    backend->DrawQuad(q);
}

bool nGfxServer2::BeginScene(const vector4& clearColor)
{
    if (!displayOpen)
        return false;
    inScene = true;
    // FinishShadows tests this count, so it has to start at zero in each scene.
    shadowVolumes = 0;
    backend->BeginFrame(clearColor);
    return true;
}

void nGfxServer2::SetShading(nShader2* shader, const nShaderParams& params, float time, int texIndex)
{
    // The shader is kept as a pointer and must outlive the mesh draws that use it. The parameters
    // are copied, so SetShadingArg changes this copy and not the caller's.
    shadingShader = shader;
    shadingParams = params;
    shadingTime = time;
    shadingTexIndex = texIndex;
}

void nGfxServer2::DrawMeshGroup(nMesh2* mesh, int group, const matrix44* joints, int numJoints)
{
    nMeshDraw draw;
    draw.mesh = mesh;
    draw.group = group;
    draw.shader = shadingShader;
    // Points into this server, so it describes the current shading just for the length of the
    // DrawMesh call; matrices and light are copied.
    draw.params = &shadingParams;
    draw.time = shadingTime;
    draw.texIndex = shadingTexIndex;
    draw.joints = joints;
    draw.numJoints = numJoints;
    draw.model = transforms[Model];
    draw.view = transforms[View];
    draw.projection = transforms[Projection];
    draw.light = light;
    backend->DrawMesh(draw);
}

void nGfxServer2::DrawShadowVolume(const std::vector<vector3>& worldTriangles)
{
    // Fewer than three corners make no triangle, so such a volume isn't counted either.
    if (worldTriangles.size() < 3)
        return;
    shadowVolumes++;
    backend->DrawShadowVolume(worldTriangles, transforms[View] * transforms[Projection]);
}

bool nGfxServer2::DrawsGeometry() const
{
    return backend && backend->DrawsGeometry();
}

void nGfxServer2::CountShadowVolume()
{
    // The count rises as for a real volume, so FinishShadows still reaches the backend; the empty
    // list tells it that there is nothing to draw.
    shadowVolumes++;
    backend->DrawShadowVolume({}, transforms[View] * transforms[Projection]);
}

void nGfxServer2::FinishShadows()
{
    // Black at alpha 0.45 leaves 55 percent of the colour under normal alpha blending.
    if (shadowVolumes > 0)
        backend->FinishShadows(vector4(0.0f, 0.0f, 0.0f, 0.45f));
}

void nGfxServer2::PresentScene()
{
    if (!displayOpen)
        return;
    // The backend has to copy the frame just when a screenshot will be written at closing.
    backend->Present(!screenshotPath.empty());
}
