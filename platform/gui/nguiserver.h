#ifndef N_GUISERVER_H
#define N_GUISERVER_H
// The GUI server at "/sys/servers/gui": the GUI's root path, the root window
// whose subtree gets input and is drawn, the time, and the event listeners.
#include "gui/nguievent.h"
#include "gui/nguiwindow.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "math/vector2.h"
#include <cstdint>
#include <vector>

class nGuiServer : public nRoot
{
public:
    nGuiServer();
    static nGuiServer* Instance() { return instance; }

    void SetRootPath(const char* path) { rootPath = path; }
    const char* GetRootPath() const { return rootPath.Get(); }
    // Makes the root path node and, when missing, the full-screen window
    // "mainwnd" under it, which becomes the root window when none is set.
    bool Open();
    // Drops the listeners and destroys the GUI's windows.
    void Close();
    bool IsOpen() const { return isOpen; }

    void SetRootWindow(nGuiWindow* window) { rootWindow = window; }
    // Null when none is set or it died.
    nGuiWindow* GetRootWindow() const { return rootWindow.get_unsafe(); }

    void SetTime(double t) { time = t; }
    double GetTime() const { return time; }
    // Routes this frame's raw input to the root window, runs the shown
    // windows' OnFrame and destroys the windows whose fade-out has passed.
    void Trigger();
    // Draws the root window's subtree.
    void Render();
    // The mouse in screen fractions, from the input server.
    vector2 GetMousePos() const;

    // Listeners get every put event in registration order. Delivery walks
    // the listeners registered when the event was put: one unregistered
    // meanwhile is skipped, one registered meanwhile does not get it.
    void RegisterEventListener(nGuiWidget* listener);
    // Harmless for one that is not registered.
    void UnregisterEventListener(nGuiWidget* listener);
    void PutEvent(const nGuiEvent& event);

    // Widgets made from this serial on get no input in the running trigger.
    uint64_t GetInputSerialLimit() const { return inputSerialLimit; }

protected:
    ~nGuiServer() override;

private:
    struct Listener
    {
        nRef<nGuiWidget> widget;
        uint64_t registration;
    };

    bool IsRegistered(uint64_t registration) const;
    void RouteInput(nGuiWindow* root);
    void DestroyFadedWindows(nRoot* node);

    static nGuiServer* instance;
    nString rootPath;
    nRef<nRoot> rootNode;
    nRef<nGuiWindow> rootWindow;
    double time = 0.0;
    bool isOpen = false;
    std::vector<Listener> listeners;
    uint64_t nextRegistration = 0;
    uint64_t inputSerialLimit = UINT64_MAX;
};

#endif
