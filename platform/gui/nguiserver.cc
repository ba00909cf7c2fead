/*
 * Drives the GUI once per frame and serves the widgets' drawing calls. Trigger copies the frame's
 * raw input, routes each event to the root window or to a modal front window, runs OnFrame and
 * last releases the faded windows; Render then draws the root window's subtree and the cursor.
 * NewWindow needs a root window, which Open or SetRootWindow supplies. Windows and listeners are
 * held as nRef and tested before use, because a handler may destroy them at any point.
 */
#include "gui/nguiserver.h"
#include "gfx/ngfxserver2.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cstring>

nGuiServer* nGuiServer::instance = nullptr;

namespace {

// Brush sizes are measured on the reference screen of the fixed layouts.
const float ReferenceWidth = 1024.0f;
const float ReferenceHeight = 768.0f;

// The graphics server while its display is open; widgets draw nothing otherwise.
nGfxServer2* Drawer()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    return gfx && gfx->IsDisplayOpen() ? gfx : nullptr;
}

}  // namespace

nGuiServer::nGuiServer() : rootPath("/gui")
{
    instance = this;
}

nGuiServer::~nGuiServer()
{
    // A newer server may have taken the pointer; destroying the older one must not clear it.
    if (instance == this)
        instance = nullptr;
}

bool nGuiServer::Open()
{
    if (isOpen)
        return true;
    nKernelServer* ks = nKernelServer::Instance();
    // A node already at the path is reused, so objects made under it before Open are kept.
    nRoot* node = ks->Lookup(rootPath.Get());
    if (!node)
        node = ks->New("nroot", rootPath.Get());
    if (!node) {
        n_printf("nGuiServer: can't make the root path '%s'\n", rootPath.Get());
        return false;
    }
    rootNode = node;
    // A window found here keeps its own rectangle and visibility; just a newly made one is set to
    // full screen and shown.
    nRoot* mainWindow = node->Find("mainwnd");
    if (!mainWindow) {
        auto* window = static_cast<nGuiWindow*>(ks->New("nguiwindow", (rootPath + "/mainwnd").Get()));
        window->SetRect(nRectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        window->Show();
        mainWindow = window;
    }
    // The check guards the cast below. On failure isOpen stays false, so a later Open tries again.
    if (!mainWindow->IsA("nguiwindow")) {
        n_printf("nGuiServer: '%s' is not a window\n", mainWindow->GetFullName().Get());
        return false;
    }
    // A root window set before Open wins over "mainwnd".
    if (!rootWindow.isvalid())
        rootWindow = static_cast<nGuiWindow*>(mainWindow);
    isOpen = true;
    return true;
}

void nGuiServer::Close()
{
    if (!isOpen)
        return;
    // The lists are emptied before the release, so WindowDestroyed, called for the dying windows,
    // finds no front window and enables none.
    listeners.clear();
    frontWindows.clear();
    rootWindow.invalidate();
    if (rootNode.isvalid())
        rootNode->Release();
    isOpen = false;
}

nGuiWindow* nGuiServer::NewWindow(const char* moduleName, bool visible)
{
    nGuiWindow* root = GetRootWindow();
    if (!root) {
        n_printf("nGuiServer: no root window for a new '%s'\n", moduleName);
        return nullptr;
    }
    nKernelServer* ks = nKernelServer::Instance();
    // The counter is not reset, not even by Close, so names do not repeat: under "/gui/mainwnd"
    // the module "nguiwindow" with counter 3 gives "/gui/mainwnd/nguiwindow3".
    nString path = root->GetFullName() + nString::Printf("/%s%d", moduleName, windowCounter++);
    nRoot* obj = ks->New(moduleName, path.Get());
    if (!obj)
        return nullptr;
    // Tested before the front window is touched, so a wrong module leaves the current front window
    // enabled.
    if (!obj->IsA("nguiwindow")) {
        n_printf("nGuiServer: '%s' is not a window class\n", moduleName);
        obj->Release();
        return nullptr;
    }
    auto* window = static_cast<nGuiWindow*>(obj);
    // Must come before the new window is added, or GetFrontWindow would return the new one.
    if (nGuiWindow* front = GetFrontWindow())
        front->Disable();
    // Added before Show, so an OnShow that asks for the front window already gets this one.
    frontWindows.emplace_back(window);
    if (visible)
        window->Show();
    else
        window->Hide();
    return window;
}

nGuiWindow* nGuiServer::GetFrontWindow() const
{
    // Searches from the newest end and steps over dead references that have not been erased yet.
    for (auto it = frontWindows.rbegin(); it != frontWindows.rend(); ++it)
        if (it->isvalid())
            return it->get();
    return nullptr;
}

void nGuiServer::WindowDestroyed(nGuiWindow* window)
{
    // References to a dying window may read invalid already.
    const bool wasFront = !frontWindows.empty() && (!frontWindows.back().isvalid() || frontWindows.back() == window);
    // With windows A, B and C, the death of B just shortens the list, as C is still in front; when
    // C dies next, A becomes front and is enabled.
    std::erase_if(frontWindows, [window](const nRef<nGuiWindow>& w) { return !w.isvalid() || w == window; });
    if (!wasFront)
        return;
    if (nGuiWindow* front = GetFrontWindow())
        front->Enable();
}

vector2 nGuiServer::GetMousePos() const
{
    nInputServer* input = nInputServer::Instance();
    return input ? input->GetMousePos() : vector2();
}

void nGuiServer::Trigger()
{
    if (!rootWindow.isvalid())
        return;
    // A handler may set another root window or destroy this one; the copy keeps input and OnFrame
    // of one trigger on the same window.
    nRef<nGuiWindow> root = rootWindow;
    // Windows opened by this frame's events get serials from here on, which ModalWindow compares
    // against.
    inputSerialLimit = nGuiWidget::GetNextSerial();
    RouteInput(root.get());
    inputSerialLimit = UINT64_MAX;
    if (root.isvalid() && root->IsShown())
        root->OnFrame();
    // Done last, when the input handlers and OnFrame have returned and no longer use the windows.
    if (rootNode.isvalid())
        DestroyFadedWindows(rootNode.get());
}

void nGuiServer::RouteInput(nGuiWindow* window)
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    nRef<nGuiWindow> root = window;
    // A copy, so handlers that change the input server's list do not disturb the loop.
    std::vector<nInputEvent> events = input->GetEvents();
    for (const nInputEvent& event : events) {
        // Tested again for each event, since the one before may have hidden, disabled or destroyed
        // the root; the rest of the frame's events are then dropped.
        if (!root.isvalid() || !root->IsShown() || !root->IsEnabled())
            return;
        bool keyboard = event.type == nInputEvent::KeyDown || event.type == nInputEvent::Char;
        if (keyboard && input->IsKeyboardTaken())
            continue;
        RouteEvent(root.get(), event);
    }
}

nGuiWindow* nGuiServer::ModalWindow(nGuiWindow* root) const
{
    nGuiWindow* front = GetFrontWindow();
    if (!front || !front->IsModal() || !front->IsShown() || front->GetParent() != root)
        return nullptr;
    // With a limit of 40, a window with serial 40 was made during this routing and does not act as
    // modal until the next trigger; one with serial 39 does.
    return front->GetSerial() < inputSerialLimit ? front : nullptr;
}

// Clicks on a modal front window go to it alone; clicks beside it are lost.
void nGuiServer::RouteEvent(nGuiWindow* root, const nInputEvent& event)
{
    nGuiWindow* modal = ModalWindow(root);
    // Moves, releases and keys still go to the root while a modal window is open.
    const bool click = event.type == nInputEvent::ButtonDown || event.type == nInputEvent::Wheel;
    nGuiWidget* target = root;
    if (click && modal) {
        if (!modal->Inside(event.pos))
            return;
        target = modal;
    }
    switch (event.type) {
    case nInputEvent::MouseMove: target->OnMouseMoved(event.pos); break;
    case nInputEvent::ButtonDown:
        if (event.button == nInputEvent::Left)
            target->OnButtonDown(event.pos);
        else if (event.button == nInputEvent::Right)
            target->OnRButtonDown(event.pos);
        break;
    case nInputEvent::ButtonUp:
        if (event.button == nInputEvent::Left)
            target->OnButtonUp(event.pos);
        break;
    case nInputEvent::Wheel: target->OnMouseWheel(GetMousePos(), event.wheel); break;
    case nInputEvent::KeyDown: target->OnKeyDown(event.key); break;
    case nInputEvent::Char: target->OnChar(event.text.Get()); break;
    default: break;
    }
}

// A faded window's children die with it, so its subtree is not searched.
void nGuiServer::DestroyFadedWindows(nRoot* node)
{
    // Windows are collected first, because releasing one during the walk would break the sibling
    // chain being followed.
    std::vector<nRef<nGuiWindow>> faded;
    std::vector<nRoot*> open = {node};
    while (!open.empty()) {
        nRoot* current = open.back();
        open.pop_back();
        for (nRoot* child = current->GetHead(); child; child = child->GetSucc()) {
            if (child->IsA("nguiwindow") && static_cast<nGuiWindow*>(child)->IsFadedOut(time))
                faded.emplace_back(static_cast<nGuiWindow*>(child));
            else
                open.push_back(child);
        }
    }
    // Tested again, as releasing one window may have taken another in the list with it.
    for (nRef<nGuiWindow>& window : faded)
        if (window.isvalid())
            window->Release();
}

void nGuiServer::Render()
{
    if (rootWindow.isvalid() && rootWindow->IsShown())
        rootWindow->Render();
    if (nGfxServer2* gfx = Drawer())
        gfx->DrawMouseCursor(GetMousePos());
}

void nGuiServer::RegisterEventListener(nGuiWidget* listener)
{
    // Dead listeners are swept out here and in UnregisterEventListener; PutEvent merely skips
    // them.
    std::erase_if(listeners, [](const Listener& l) { return !l.widget.isvalid(); });
    // A second registration changes nothing: the listener keeps its place and still gets each
    // event once.
    for (const Listener& l : listeners)
        if (l.widget == listener)
            return;
    listeners.push_back(Listener{nRef<nGuiWidget>(listener), nextRegistration++});
}

void nGuiServer::UnregisterEventListener(nGuiWidget* listener)
{
    std::erase_if(listeners, [listener](const Listener& l) { return !l.widget.isvalid() || l.widget == listener; });
}

bool nGuiServer::IsRegistered(uint64_t registration) const
{
    // Compares numbers, not widgets: a listener that unregisters and registers again during a
    // delivery has a new number and misses the running event.
    for (const Listener& l : listeners)
        if (l.registration == registration)
            return true;
    return false;
}

void nGuiServer::PutEvent(const nGuiEvent& event)
{
    // OnEvent may register, unregister or put further events, which would invalidate iterators
    // into the live list.
    std::vector<Listener> snapshot = listeners;
    for (const Listener& l : snapshot)
        if (l.widget.isvalid() && IsRegistered(l.registration))
            l.widget->OnEvent(event);
}

void nGuiServer::WarnOnce(const char* format, const char* name)
{
    // The key joins format and name, so a brush and a font of the same unknown name are each
    // logged.
    if (warned.insert(std::string(format) + name).second)
        n_printf(format, name);
}

nGuiBrush* nGuiServer::LookupBrush(const char* name)
{
    nGuiSkin* skin = GetSkin();
    nGuiBrush* brush = skin ? skin->FindBrush(name) : nullptr;
    if (!brush)
        WarnOnce("nGuiServer: unknown brush '%s'\n", name);
    return brush;
}

vector2 nGuiServer::GetBrushSize(const char* name)
{
    nGuiBrush* brush = LookupBrush(name);
    if (!brush)
        return vector2();
    vector2 texels = brush->GetPixelSize();
    // A brush of 256 x 192 texels gives (0.25, 0.25), whatever the real display size.
    return vector2(texels.x / ReferenceWidth, texels.y / ReferenceHeight);
}

bool nGuiServer::AddFont(const char* name, const char* fileOrFamily, int pixelHeight, bool bold, bool italic)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx) {
        n_printf("nGuiServer: no graphics server for the font '%s'\n", name);
        return false;
    }
    return gfx->AddFont(name, fileOrFamily, pixelHeight, bold, italic);
}

const char* nGuiServer::ResolveFont(const char* name)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    // "default" passes unchecked, as it is the last fallback. Without a graphics server the name
    // comes back unchanged and nothing is logged.
    if (!gfx || gfx->HasFont(name) || std::strcmp(name, "default") == 0)
        return name;
    WarnOnce("nGuiServer: unknown font '%s'\n", name);
    return GetSkin() ? GetSkin()->GetWindowFont() : "default";
}

float nGuiServer::GetTextHeight(const char* font)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    return gfx ? gfx->GetTextHeight(ResolveFont(font)) : 0.0f;
}

vector2 nGuiServer::GetTextExtent(const char* font, const char* text)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    return gfx ? gfx->GetTextExtent(ResolveFont(font), text) : vector2();
}

void nGuiServer::DrawBrush(const char* name, const nRectangle& rect, float alpha, const nRectangle& part)
{
    nGfxServer2* gfx = Drawer();
    // An empty name means "no brush" and returns before LookupBrush could log it.
    if (!gfx || !name || !*name)
        return;
    nGuiBrush* brush = LookupBrush(name);
    if (!brush)
        return;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const nRectangle& uv = brush->GetUvRect();
    // For a rectangle from x 0.2 to 0.6 and a part from 0 to 0.5, this draws 0.2 to 0.4; the same
    // share is cut from the texture below, so the image is clipped and not squeezed.
    nRectangle r(lerp(rect.v0.x, rect.v1.x, part.v0.x), lerp(rect.v0.y, rect.v1.y, part.v0.y),
                 lerp(rect.v0.x, rect.v1.x, part.v1.x), lerp(rect.v0.y, rect.v1.y, part.v1.y));
    nRectangle t(lerp(uv.v0.x, uv.v1.x, part.v0.x), lerp(uv.v0.y, uv.v1.y, part.v0.y),
                 lerp(uv.v0.x, uv.v1.x, part.v1.x), lerp(uv.v0.y, uv.v1.y, part.v1.y));
    // A copy, so fading a widget does not change the brush that others share.
    vector4 color = brush->GetColor();
    color.w *= alpha;
    gfx->DrawQuad(r, t, brush->GetTexture(), color);
}

void nGuiServer::DrawQuad(const nRectangle& rect, const vector4& color)
{
    if (nGfxServer2* gfx = Drawer())
        gfx->DrawQuad(rect, nRectangle(0.0f, 0.0f, 1.0f, 1.0f), nullptr, color);
}

void nGuiServer::DrawText(const char* text, const char* font, const nRectangle& rect, const vector4& color, int flags)
{
    if (nGfxServer2* gfx = Drawer())
        gfx->DrawText(text, ResolveFont(font), rect, color, flags);
}
