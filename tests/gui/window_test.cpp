/*
 * Drives the GUI server through opening, closing, fading and clicking windows. The fixtures
 * provide gui, log and calls, a list of texts such as "w.frame" that recording windows add to as
 * their handlers run. Tests empty that list after the set-up and then compare it as a whole, which
 * checks the order of the handlers as well as which of them ran. Fades are checked by setting the
 * GUI clock by hand, so no test has to wait.
 */
#include "gui_fixture.h"
#include "gui/nguilabel.h"

using Calls = std::vector<std::string>;

TEST_F(GuiTest, NewWindowTakesTheFrontAndTheOneBeforeReturnsWhenItDies)
{
    nGuiWindow* first = gui->NewWindow("recordingwindow", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), gui->GetRootWindow());
    calls.clear();
    nGuiWindow* second = gui->NewWindow("recordingwindow", false);
    EXPECT_EQ(gui->GetFrontWindow(), second);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(calls.empty()) << "a hidden window's OnShow has not run";

    // Both names are copied now because the expected list still needs the second one after its
    // window has been destroyed.
    const std::string a = first->GetName(), b = second->GetName();
    nRef<nGuiWindow> ref(second);
    second->Show();
    second->Release();
    EXPECT_FALSE(ref.isvalid());
    EXPECT_EQ(calls, (Calls{b + ".show", b + ".hide", a + ".enable"}));
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(gui->GetFrontWindow(), first);
}

TEST_F(GuiTest, VisibleWindowIsShownBeforeNewWindowReturns)
{
    RecordingWindow* w = static_cast<RecordingWindow*>(gui->NewWindow("recordingwindow", true));
    EXPECT_EQ(calls, (Calls{std::string(w->GetName()) + ".show"}));
    EXPECT_TRUE(w->IsShown());
}

TEST_F(GuiTest, NewWindowRefusesWhatIsNoWindow)
{
    EXPECT_EQ(gui->NewWindow("nguilabel", true), nullptr);
    EXPECT_EQ(gui->NewWindow("nosuchclass", true), nullptr);
    EXPECT_NE(log.lines.find("'nguilabel' is not a window class"), std::string::npos) << log.lines;
    EXPECT_EQ(gui->GetRootWindow()->GetHead(), nullptr) << "nothing is left behind";
}

TEST_F(GuiTest, WindowFadesInAndOut)
{
    gui->SetTime(5.0);
    nGuiWindow* w = gui->NewWindow("nguiwindow", true);
    w->SetFadeInTime(0.2);
    w->SetFadeOutTime(1.0);
    nGuiLabel* label = NewWidget<nGuiLabel>("nguilabel", "pic", w);
    gui->SetTime(5.1);
    // 0.1 s of the 0.2 s fade-in have passed, so the label reports 0.5 without having been given a
    // fade itself.
    EXPECT_NEAR(label->GetDrawAlpha(), 0.5f, 1e-4f) << "a child fades with its window";
    gui->SetTime(6.0);
    EXPECT_FLOAT_EQ(w->GetOwnAlpha(), 1.0f);
    w->Close();
    gui->SetTime(6.25);
    // Closed at 6.0 with a fade-out of 1.0 s: a quarter is gone at 6.25, which leaves 1 - 0.25 =
    // 0.75.
    EXPECT_NEAR(w->GetOwnAlpha(), 0.75f, 1e-4f);
    gui->SetTime(0.1);  // the loading step's fixed time
    EXPECT_FLOAT_EQ(w->GetOwnAlpha(), 1.0f);
    gui->Trigger();
    EXPECT_EQ(gui->GetFrontWindow(), w) << "not destroyed by a time that went backwards";
}

TEST_F(GuiInputTest, ModalFrontWindowKeepsClicksFromTheWindowsBehind)
{
    RecordingWindow* behind = NewWindow("behind");
    auto* box = static_cast<RecordingWindow*>(gui->NewWindow("recordingwindow", true));
    box->SetRect(nRectangle(0.4f, 0.4f, 0.6f, 0.6f));
    behind->Enable();  // even an enabled window behind gets no click
    box->SetModal(true);
    calls.clear();
    Frame({click(0.1f, 0.1f), click(0.5f, 0.5f)});
    // The first click lies outside the box and reaches no window; the second hits the box. The
    // frame calls then run from back to front.
    EXPECT_EQ(calls, (Calls{std::string(box->GetName()) + ".click", "behind.frame", std::string(box->GetName()) + ".frame"}));

    box->SetModal(false);
    calls.clear();
    Frame({click(0.1f, 0.1f)});
    EXPECT_EQ(calls.front(), "behind.click");
}

TEST_F(GuiInputTest, DisabledWindowGetsNoInput)
{
    RecordingWindow* w = NewWindow("w");
    w->Disable();
    calls.clear();
    Frame({click(0.5f, 0.5f), KeyEvent("a")});
    // Disabling a window cuts off its input, but the call per frame goes on.
    EXPECT_EQ(calls, (Calls{"w.frame"}));
}
