/*
 * Runs the GUI server on a graphics backend that draws nothing, so tests can drive windows and
 * look at what they did without a display. Windows made by NewWindow record their callbacks in one
 * global list, and messages of the kernel collect in a log object. GuiInputTest adds an input
 * server fed by hand: a test builds events with the small helper functions and passes them to
 * Frame, which plays one turn of the main loop. Kernel paths tie the parts together, so servers
 * must be created before the windows that need them.
 */
#ifndef GUI_FIXTURE_H
#define GUI_FIXTURE_H
// A kernel with the GUI, graphics (null video), resource and input
// packages, an open GUI server, a test window class that records what
// happens to it, and a log that tests can read.
#include "file/nfilepackage.h"
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "gfx/nnullbackend.h"
#include "gui/nguipackage.h"
#include "gui/nguiserver.h"
#include "input/ninputpackage.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "resource/nimage.h"
#include "resource/npngwriter.h"
#include "resource/nresourcepackage.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Shared by all recording windows of a test, in call order.
inline std::vector<std::string> calls;

// Each override writes its entry first and only then calls the hook or the base class, so whatever
// those trigger appears later in the list.
class RecordingWindow : public nGuiWindow
{
public:
    void OnShow() override
    {
        calls.push_back(std::string(GetName()) + ".show");
        nGuiWindow::OnShow();
    }
    void OnHide() override { calls.push_back(std::string(GetName()) + ".hide"); }
    void OnFrame() override
    {
        calls.push_back(std::string(GetName()) + ".frame");
        nGuiWindow::OnFrame();
    }
    void OnEvent(const nGuiEvent& event) override
    {
        calls.push_back(std::string(GetName()) + ".event" + std::to_string(event.GetType()));
        if (onEvent)
            onEvent(event);
    }
    bool OnButtonDown(const vector2& pos) override
    {
        calls.push_back(std::string(GetName()) + ".click");
        if (onClick)
            onClick();
        // The base class still handles the click, but the answer is true in any case, so the
        // window counts every click it gets as taken.
        return nGuiWindow::OnButtonDown(pos) || true;
    }
    bool OnKeyDown(int key) override
    {
        calls.push_back(std::string(GetName()) + ".key");
        return nGuiWindow::OnKeyDown(key) || true;
    }
    void Enable() override
    {
        calls.push_back(std::string(GetName()) + ".enable");
        nGuiWindow::Enable();
    }

    // Optional hooks that let a test act in the middle of a callback. An empty one is skipped.
    std::function<void(const nGuiEvent&)> onEvent;
    std::function<void()> onClick;
};

class CapturingLog : public nLogHandler
{
public:
    // Pieces are joined as they come, without adding line ends.
    void Print(const char* text) override { lines += text; }
    std::string lines;
};

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and would otherwise still hold the entries of the previous test.
        calls.clear();
        setenv("ZRV_VIDEO", "null", 1);
        setenv("ZRV_DIALOGS", "0", 1);
        kernel = std::make_unique<nKernelServer>();
        // Set before the packages are registered, so their messages are caught as well.
        kernel->SetLogHandler(&log);
        nfilepackage();
        nresourcepackage();
        ngfxpackage();
        ninputpackage();
        nguipackage();
        kernel->AddModule("recordingwindow", recordingwindow_init, n_new_object<RecordingWindow>);
        gfx = static_cast<nGfxServer2*>(kernel->New("ngfxserver2", "/sys/servers/gfx"));
        ASSERT_TRUE(gfx->OpenDisplay());
        gui = static_cast<nGuiServer*>(kernel->New("nguiserver", "/sys/servers/gui"));
        // The root path has to be known before Open.
        gui->SetRootPath("/gui");
        ASSERT_TRUE(gui->Open());
    }

    void TearDown() override
    {
        // The kernel goes first, and with it all windows and servers. The folder exists only if
        // the test wrote a texture.
        kernel.reset();
        if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0)
            ADD_FAILURE() << "can't remove " << dir;
    }

    // A shown window of the test class under the root window, or the given parent.
    RecordingWindow* NewWindow(const char* name, nRoot* parent = nullptr)
    {
        // With no parent given, "a" becomes a child of the GUI's root window.
        nString path = (parent ? parent : static_cast<nRoot*>(gui->GetRootWindow()))->GetFullName() + "/" + name;
        auto* window = static_cast<RecordingWindow*>(kernel->New("recordingwindow", path.Get()));
        // The rectangle covers the whole screen, so a click anywhere falls inside it.
        window->SetRect(nRectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        window->Show();
        return window;
    }

    // The cast is not checked at run time: module must name the class T or one derived from it.
    template <class T> T* NewWidget(const char* module, const char* name, nRoot* parent)
    {
        return static_cast<T*>(kernel->New(module, (parent->GetFullName() + "/" + name).Get()));
    }

    // A PNG of that size in one colour, in the test's own folder.
    std::string WriteTexture(const char* name, int w, int h, uint8_t r, uint8_t g, uint8_t b)
    {
        // The folder is made on the first call and reused for later textures.
        if (dir.empty()) {
            char tmpl[] = "/tmp/zrv_gui_XXXXXX";
            dir = mkdtemp(tmpl);
        }
        nImage img(w, h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint8_t* p = img.Pixel(x, y);
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
        std::string path = dir + "/" + name;
        EXPECT_TRUE(nPngWriter::Save(img, path.c_str()));
        return path;
    }

    // A current skin with a red 64 x 32 texture.
    nGuiSkin* NewSkin()
    {
        auto* skin = static_cast<nGuiSkin*>(kernel->New("nguiskin", "/sys/share/skin"));
        texture = WriteTexture("red.png", 64, 32, 255, 0, 0);
        gui->SetSkin(skin);
        return skin;
    }

    // Draws one frame with nothing but the GUI in it and asks the backend for its quad count. The
    // cast holds because SetUp selects the null video.
    int QuadsOfOneFrame()
    {
        EXPECT_TRUE(gfx->BeginScene(vector4(0, 0, 0, 1)));
        gui->Render();
        gfx->EndScene();
        gfx->PresentScene();
        return static_cast<nNullBackend*>(gfx->GetBackend())->GetLastQuadDraws();
    }

    // How often the log holds that text.
    int LogCount(const std::string& text) const
    {
        // The search moves on by one character, so overlapping matches count too: "aa" is found
        // twice in "aaa".
        int n = 0;
        for (size_t at = log.lines.find(text); at != std::string::npos; at = log.lines.find(text, at + 1))
            n++;
        return n;
    }

    static bool recordingwindow_init(nClass* cl, nKernelServer* ks)
    {
        cl->SetProperName("RecordingWindow");
        ks->AddClass("nguiwindow", cl);
        cl->BeginCmds();
        cl->EndCmds();
        return true;
    }

    // Declared before the kernel, which keeps a pointer to it, so it is destroyed later.
    CapturingLog log;
    std::unique_ptr<nKernelServer> kernel;
    nGfxServer2* gfx = nullptr;
    nGuiServer* gui = nullptr;
    std::string dir;
    std::string texture;
};

// Input that a test hands over event by event.
class ScriptedInput : public nInputServer
{
public:
    std::vector<nInputEvent> next;

protected:
    // Hands over the waiting events and empties the list, so each event arrives once even if a
    // test triggers again.
    void CollectEvents(std::vector<nInputEvent>& out) override
    {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
};

inline bool scriptedinput_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("ninputserver", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

inline nInputEvent MouseEvent(nInputEvent::Type type, float x, float y, int button = nInputEvent::Left)
{
    nInputEvent e;
    e.type = type;
    e.button = button;
    e.pos = vector2(x, y);
    return e;
}

// Only the press. A full click also needs release, in the same frame or a later one.
inline nInputEvent click(float x, float y)
{
    return MouseEvent(nInputEvent::ButtonDown, x, y);
}

inline nInputEvent release(float x, float y)
{
    return MouseEvent(nInputEvent::ButtonUp, x, y);
}

inline nInputEvent move(float x, float y)
{
    return MouseEvent(nInputEvent::MouseMove, x, y);
}

// The key is looked up by its name and only pressed. Typed text is a separate event, made by
// CharEvent.
inline nInputEvent KeyEvent(const char* name)
{
    nInputEvent e;
    e.type = nInputEvent::KeyDown;
    e.key = nKeyNames::GetKey(name);
    return e;
}

inline nInputEvent CharEvent(const char* text)
{
    nInputEvent e;
    e.type = nInputEvent::Char;
    e.text = text;
    return e;
}

class GuiInputTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The kernel and the input classes must exist before the test's own class can be added.
        GuiTest::SetUp();
        kernel->AddModule("scriptedinput", scriptedinput_init, n_new_object<ScriptedInput>);
        input = static_cast<ScriptedInput*>(kernel->New("scriptedinput", "/sys/servers/input"));
    }

    // One turn of the loop: the input server collects the events, the GUI handles them, and the
    // flush drops them so the next frame starts without them. Flushing before the GUI's turn would
    // lose them.
    void Frame(std::vector<nInputEvent> events)
    {
        input->next = std::move(events);
        input->Trigger(0.0);
        gui->Trigger();
        input->FlushEvents();
    }

    ScriptedInput* input = nullptr;
};

#endif
