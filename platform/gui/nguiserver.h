#ifndef N_GUISERVER_H
#define N_GUISERVER_H
// The GUI server at "/sys/servers/gui": the GUI's root path, the root window
// whose subtree gets input and is drawn, the front window, the time, the
// event listeners, the current skin and the named fonts.
#include "gui/nguievent.h"
#include "gui/nguiskin.h"
#include "gui/nguiwindow.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "math/vector2.h"
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct nInputEvent;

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

    // Makes a window of that module under the root window; it becomes the
    // front window and the one before is disabled. A visible window's
    // OnShow runs before this returns. Null (and a log line) for a module
    // that is not a window, or without a root window.
    nGuiWindow* NewWindow(const char* moduleName, bool visible);
    // The newest living window made by NewWindow, or null.
    nGuiWindow* GetFrontWindow() const;
    // Called as a window dies: the window before it becomes front again
    // and gets Enable.
    void WindowDestroyed(nGuiWindow* window);

    void SetTime(double t) { time = t; }
    double GetTime() const { return time; }
    // Routes this frame's raw input to the root window, runs the shown
    // windows' OnFrame and destroys the windows whose fade-out has passed.
    void Trigger();
    // Draws the root window's subtree, then the custom mouse cursor.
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

    void SetSkin(nGuiSkin* skin) { currentSkin = skin; }
    // Null when none is set or it died.
    nGuiSkin* GetSkin() const { return currentSkin.get_unsafe(); }
    // The skin's brush of that name; null, logged once per name, when absent.
    nGuiBrush* LookupBrush(const char* name);
    // The brush's texture rectangle in screen fractions of the 1024 x 768
    // reference screen; (0, 0) for an unknown brush.
    vector2 GetBrushSize(const char* name);

    // Fonts by name, made by the graphics server; the height in pixels.
    bool AddFont(const char* name, const char* fileOrFamily, int pixelHeight, bool bold, bool italic);
    // The font to draw a widget's font name with: an unknown name logs once
    // and gives the skin's window font.
    const char* ResolveFont(const char* name);
    // A line's height in screen fractions.
    float GetTextHeight(const char* font);
    vector2 GetTextExtent(const char* font, const char* text);

    // Drawing for the widgets, in screen fractions. `part` is the share of
    // the rectangle and of the brush's texture rectangle to draw.
    void DrawBrush(const char* name, const nRectangle& rect, float alpha,
                   const nRectangle& part = nRectangle(0.0f, 0.0f, 1.0f, 1.0f));
    void DrawQuad(const nRectangle& rect, const vector4& color);
    void DrawText(const char* text, const char* font, const nRectangle& rect, const vector4& color, int flags);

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
    void RouteEvent(nGuiWindow* root, const nInputEvent& event);
    // The front window when it is modal, shown and in the root window.
    nGuiWindow* ModalWindow(nGuiWindow* root) const;
    void DestroyFadedWindows(nRoot* node);
    // Logs a text once per name.
    void WarnOnce(const char* format, const char* name);

    static nGuiServer* instance;
    nString rootPath;
    nRef<nRoot> rootNode;
    nRef<nGuiWindow> rootWindow;
    std::vector<nRef<nGuiWindow>> frontWindows;
    nRef<nGuiSkin> currentSkin;
    double time = 0.0;
    bool isOpen = false;
    std::vector<Listener> listeners;
    uint64_t nextRegistration = 0;
    uint64_t inputSerialLimit = UINT64_MAX;
    int windowCounter = 0;
    std::set<std::string> warned;
};

#endif
