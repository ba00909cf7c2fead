/*
 * Checks the GUI server itself: opening and closing, the root window, fades, and the way each
 * frame and its input reach the windows. Recording windows append entries such as "a.frame" to the
 * shared list calls, and comparing the whole list proves the order as well as the absence of other
 * calls. Creating, showing or hiding a window can add entries too, so tests clear the list just
 * before the step they measure. Trigger runs a bare frame, while Frame feeds input events in
 * first.
 */
#include "gui_fixture.h"

using Calls = std::vector<std::string>;

TEST_F(GuiTest, OpenMakesTheFullScreenMainWindow)
{
    nRoot* main = kernel->Lookup("/gui/mainwnd");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsInstanceOf("nguiwindow"));
    EXPECT_EQ(gui->GetRootWindow(), main);
    const nRectangle& r = gui->GetRootWindow()->GetRect();
    EXPECT_FLOAT_EQ(r.v0.x, 0.0f);
    EXPECT_FLOAT_EQ(r.v1.x, 1.0f);
    EXPECT_FLOAT_EQ(r.v1.y, 1.0f);
    EXPECT_TRUE(gui->Open()) << "a second open changes nothing";
    EXPECT_EQ(kernel->Lookup("/gui/mainwnd"), main);
}

TEST_F(GuiTest, RootWindowCanBeSwappedAndRestored)
{
    nGuiWindow* main = gui->GetRootWindow();
    auto* load = static_cast<RecordingWindow*>(kernel->New("recordingwindow", "/gui/load"));
    // The main window stays alive under /gui while it is not the root, so its pointer can be set
    // again below.
    gui->SetRootWindow(load);
    calls.clear();
    gui->Trigger();
    EXPECT_EQ(calls, (Calls{"load.frame"}));
    load->Release();
    // The old main window does not come back by itself; the caller has to set it.
    EXPECT_EQ(gui->GetRootWindow(), nullptr) << "a dead root window reads null";
    gui->SetRootWindow(main);
    EXPECT_EQ(gui->GetRootWindow(), main);
}

TEST_F(GuiTest, CloseDestroysTheWindowsAndRunsTheirOnHide)
{
    RecordingWindow* a = NewWindow("a");
    NewWindow("child", a);
    // Makes the event listener one of the windows that Close destroys.
    gui->RegisterEventListener(a);
    calls.clear();
    gui->Close();
    EXPECT_EQ(kernel->Lookup("/gui"), nullptr);
    EXPECT_EQ(gui->GetRootWindow(), nullptr);
    // The parent's hide comes before the child's.
    EXPECT_EQ(calls, (Calls{"a.hide", "child.hide"}));
    // The same server object can be opened again after Close and then has a new main window.
    ASSERT_TRUE(gui->Open());
    EXPECT_NE(kernel->Lookup("/gui/mainwnd"), nullptr);
}

TEST_F(GuiTest, FramesReachOnlyShownWindows)
{
    RecordingWindow* a = NewWindow("a");
    RecordingWindow* b = NewWindow("b");
    NewWindow("inner", a);
    b->Hide();
    calls.clear();
    gui->Trigger();
    EXPECT_EQ(calls, (Calls{"a.frame", "inner.frame"}));
}

TEST_F(GuiTest, ClosedWindowDiesAfterItsFadeOut)
{
    RecordingWindow* w = NewWindow("box");
    w->SetFadeOutTime(0.2);
    // The window is destroyed inside a Trigger, so afterwards only this reference may be asked; w
    // would dangle.
    nRef<nGuiWindow> ref(w);
    gui->SetTime(10.0);
    w->Close();
    EXPECT_TRUE(w->IsCloseRequested());
    // If the fade took 0.1 as its start, 10.1 would seem ten seconds later and the window would
    // die too early. Counted from 10.0, time 10.1 is halfway through the 0.2 seconds and 10.25 is
    // past the end.
    gui->SetTime(0.1);  // the loading step's fixed time is earlier
    gui->Trigger();
    gui->SetTime(10.1);
    gui->Trigger();
    ASSERT_TRUE(ref.isvalid()) << "still shown while it fades";
    gui->SetTime(10.25);
    calls.clear();
    gui->Trigger();
    EXPECT_FALSE(ref.isvalid());
    // In the Trigger that ends it the window still gets its frame call, and only then its hide.
    EXPECT_EQ(calls, (Calls{"box.frame", "box.hide"}));
}

TEST_F(GuiInputTest, ClicksGoToWindowsUnderTheMouse)
{
    RecordingWindow* left = NewWindow("left");
    left->SetRect(nRectangle(vector2(0.0f, 0.0f), vector2(0.5f, 1.0f)));
    RecordingWindow* right = NewWindow("right");
    right->SetRect(nRectangle(vector2(0.5f, 0.0f), vector2(1.0f, 1.0f)));
    RecordingWindow* button = NewWindow("button", right);
    button->SetRect(nRectangle(vector2(0.1f, 0.1f), vector2(0.2f, 0.2f)));  // at 0.6..0.7 on screen
    calls.clear();
    // The first click hits left only, the second lies in right and in its child button, and the
    // third lies in right beside the button.
    Frame({click(0.25f, 0.5f), click(0.65f, 0.15f), click(0.55f, 0.15f)});
    // A parent gets a click before its child, and the frame calls follow once the input of the
    // frame is done.
    EXPECT_EQ(calls, (Calls{"left.click", "right.click", "button.click", "right.click", "left.frame", "right.frame",
                            "button.frame"}));
    EXPECT_TRUE(button->Inside(vector2(0.7f, 0.2f))) << "edges are inside";
}

TEST_F(GuiInputTest, WindowOpenedByAClickDoesNotGetThatFramesInput)
{
    RecordingWindow* opener = NewWindow("opener");
    opener->onClick = [&] {
        opener->onClick = nullptr;
        NewWindow("opened");
    };
    calls.clear();
    // The second click still reaches only opener, although opened is already shown and does get
    // this frame's frame call. From the next frame on it gets clicks too.
    Frame({click(0.5f, 0.5f), click(0.5f, 0.5f)});
    EXPECT_EQ(calls, (Calls{"opener.click", "opened.show", "opener.click", "opener.frame", "opened.frame"}));
    calls.clear();
    Frame({click(0.5f, 0.5f)});
    EXPECT_EQ(calls, (Calls{"opener.click", "opened.click", "opener.frame", "opened.frame"}));
}

TEST_F(GuiInputTest, KeysSkipTheGuiWhileTheKeyboardIsTaken)
{
    NewWindow("w");
    nInputEvent key;
    key.type = nInputEvent::KeyDown;
    key.key = nKeyNames::GetKey("a");
    // Only the key is held back; the window's frame call must still come.
    input->SetKeyboardTaken(true);
    calls.clear();
    Frame({key});
    EXPECT_EQ(calls, (Calls{"w.frame"}));
    input->SetKeyboardTaken(false);
    calls.clear();
    Frame({key});
    EXPECT_EQ(calls, (Calls{"w.key", "w.frame"}));
}

TEST_F(GuiInputTest, MousePositionComesFromTheInputServer)
{
    nInputEvent move;
    move.type = nInputEvent::MouseMove;
    move.pos = vector2(0.3f, 0.4f);
    Frame({move});
    EXPECT_FLOAT_EQ(gui->GetMousePos().x, 0.3f);
    EXPECT_FLOAT_EQ(gui->GetMousePos().y, 0.4f);
}
