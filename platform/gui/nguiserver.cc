#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

nGuiServer* nGuiServer::instance = nullptr;

nGuiServer::nGuiServer() : rootPath("/gui")
{
    instance = this;
}

nGuiServer::~nGuiServer()
{
    if (instance == this)
        instance = nullptr;
}

bool nGuiServer::Open()
{
    if (isOpen)
        return true;
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* node = ks->Lookup(rootPath.Get());
    if (!node)
        node = ks->New("nroot", rootPath.Get());
    if (!node) {
        n_printf("nGuiServer: can't make the root path '%s'\n", rootPath.Get());
        return false;
    }
    rootNode = node;
    nRoot* mainWindow = node->Find("mainwnd");
    if (!mainWindow) {
        auto* window = static_cast<nGuiWindow*>(ks->New("nguiwindow", (rootPath + "/mainwnd").Get()));
        window->SetRect(nRectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        window->Show();
        mainWindow = window;
    }
    if (!mainWindow->IsA("nguiwindow")) {
        n_printf("nGuiServer: '%s' is not a window\n", mainWindow->GetFullName().Get());
        return false;
    }
    if (!rootWindow.isvalid())
        rootWindow = static_cast<nGuiWindow*>(mainWindow);
    isOpen = true;
    return true;
}

void nGuiServer::Close()
{
    if (!isOpen)
        return;
    listeners.clear();
    rootWindow.invalidate();
    if (rootNode.isvalid())
        rootNode->Release();
    isOpen = false;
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
    nRef<nGuiWindow> root = rootWindow;
    inputSerialLimit = nGuiWidget::GetNextSerial();
    RouteInput(root.get());
    inputSerialLimit = UINT64_MAX;
    if (root.isvalid() && root->IsShown())
        root->OnFrame();
    if (rootNode.isvalid())
        DestroyFadedWindows(rootNode.get());
}

void nGuiServer::RouteInput(nGuiWindow* window)
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    nRef<nGuiWindow> root = window;
    std::vector<nInputEvent> events = input->GetEvents();
    for (const nInputEvent& event : events) {
        if (!root.isvalid() || !root->IsShown() || !root->IsEnabled())
            return;
        bool keyboard = event.type == nInputEvent::KeyDown || event.type == nInputEvent::Char;
        if (keyboard && input->IsKeyboardTaken())
            continue;
        switch (event.type) {
        case nInputEvent::MouseMove: root->OnMouseMoved(event.pos); break;
        case nInputEvent::ButtonDown:
            if (event.button == nInputEvent::Left)
                root->OnButtonDown(event.pos);
            else if (event.button == nInputEvent::Right)
                root->OnRButtonDown(event.pos);
            break;
        case nInputEvent::ButtonUp:
            if (event.button == nInputEvent::Left)
                root->OnButtonUp(event.pos);
            break;
        case nInputEvent::KeyDown: root->OnKeyDown(event.key); break;
        case nInputEvent::Char: root->OnChar(event.text.Get()); break;
        default: break;
        }
    }
}

// A faded window's children die with it, so its subtree is not searched.
void nGuiServer::DestroyFadedWindows(nRoot* node)
{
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
    for (nRef<nGuiWindow>& window : faded)
        if (window.isvalid())
            window->Release();
}

void nGuiServer::Render()
{
    if (rootWindow.isvalid() && rootWindow->IsShown())
        rootWindow->Render();
}

void nGuiServer::RegisterEventListener(nGuiWidget* listener)
{
    std::erase_if(listeners, [](const Listener& l) { return !l.widget.isvalid(); });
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
    for (const Listener& l : listeners)
        if (l.registration == registration)
            return true;
    return false;
}

void nGuiServer::PutEvent(const nGuiEvent& event)
{
    std::vector<Listener> snapshot = listeners;
    for (const Listener& l : snapshot)
        if (l.widget.isvalid() && IsRegistered(l.registration))
            l.widget->OnEvent(event);
}
