#ifndef GUI_FIXTURE_H
#define GUI_FIXTURE_H
// A kernel with the GUI and input packages, an open GUI server and a test
// window class that records what happens to it.
#include "gui/nguipackage.h"
#include "gui/nguiserver.h"
#include "input/ninputpackage.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Shared by all recording windows of a test, in call order.
inline std::vector<std::string> calls;

class RecordingWindow : public nGuiWindow
{
public:
    void OnShow() override { calls.push_back(std::string(GetName()) + ".show"); }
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
        return nGuiWindow::OnButtonDown(pos) || true;
    }
    bool OnKeyDown(int key) override
    {
        calls.push_back(std::string(GetName()) + ".key");
        return nGuiWindow::OnKeyDown(key) || true;
    }

    std::function<void(const nGuiEvent&)> onEvent;
    std::function<void()> onClick;
};

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        kernel = std::make_unique<nKernelServer>();
        ninputpackage();
        nguipackage();
        kernel->AddModule("recordingwindow", recordingwindow_init, n_new_object<RecordingWindow>);
        gui = static_cast<nGuiServer*>(kernel->New("nguiserver", "/sys/servers/gui"));
        gui->SetRootPath("/gui");
        ASSERT_TRUE(gui->Open());
    }

    void TearDown() override { kernel.reset(); }

    // A shown window of the test class under the root window, or the given parent.
    RecordingWindow* NewWindow(const char* name, nRoot* parent = nullptr)
    {
        nString path = (parent ? parent : static_cast<nRoot*>(gui->GetRootWindow()))->GetFullName() + "/" + name;
        auto* window = static_cast<RecordingWindow*>(kernel->New("recordingwindow", path.Get()));
        window->SetRect(nRectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        window->Show();
        return window;
    }

    static bool recordingwindow_init(nClass* cl, nKernelServer* ks)
    {
        cl->SetProperName("RecordingWindow");
        ks->AddClass("nguiwindow", cl);
        cl->BeginCmds();
        cl->EndCmds();
        return true;
    }

    std::unique_ptr<nKernelServer> kernel;
    nGuiServer* gui = nullptr;
};

#endif
