/*
 * Checks the widgets that hold text or a value: the scrolling text view, the text entry and the
 * horizontal slider. Input goes in through Frame as lists of events, and the widget's state is
 * read back after each one. Events the widgets put are counted by a handler on a window, which
 * must be registered as listener first. Double clicks are judged by the GUI's time, so the tests
 * set it by hand before each click. Sizes come from the real font metrics, not from fixed numbers.
 */
#include "gui_fixture.h"
#include <cstring>
#include "gui/nguihorislidergroup.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextview.h"

class TextViewTest : public GuiInputTest
{
protected:
    void SetUp() override
    {
        GuiInputTest::SetUp();
        window = NewWindow("w");
        view = NewWidget<nGuiTextView>("nguitextview", "TextView", window);
        row = gui->GetTextHeight("default");
        // Later sizes are multiples of the row height, so a font without height would make the
        // other checks meaningless.
        ASSERT_GT(row, 0.0f);
        // three rows high; "aaaa bbbb" fits a row, "aaaa bbbb cccc" does not
        const float width = gui->GetTextExtent("default", "aaaa bbbb").x + nGuiTextView::ScrollStripWidth + 0.001f;
        // The half row on top of three leaves room for rounding without letting a fourth row fit.
        // The four lines take five rows, as the third line breaks in two.
        view->SetRect(nRectangle(0.0f, 0.0f, width, 3.5f * row));
        for (const char* text : {"one", "two", "aaaa bbbb cccc", "four"})
            view->AppendLine(text);
        // Called after lines are added and before the scroll limits are read.
        view->UpdateScrollBar();
    }
    // A point on the given row of the view.
    vector2 OnRow(int r) const { return vector2(0.01f, (float(r) + 0.5f) * row); }

    RecordingWindow* window = nullptr;
    nGuiTextView* view = nullptr;
    float row = 0.0f;
};

TEST_F(TextViewTest, ScrollingKeepsTheViewFullAndCountsLinesNotRows)
{
    EXPECT_EQ(view->GetNumLines(), 4);
    EXPECT_EQ(view->GetMaxFirstVisibleLine(), 2) << "the broken line and the last fill the three rows";
    view->ScrollDown(4);
    EXPECT_EQ(view->GetFirstVisibleLine(), 2);
    view->ScrollUp(1);
    EXPECT_EQ(view->GetFirstVisibleLine(), 1);
    view->SetFirstVisibleLine(-5);
    EXPECT_EQ(view->GetFirstVisibleLine(), 0);

    view->AppendColoredLine("five", vector4(0.8f, 1.0f, 0.8f, 1.0f));
    view->UpdateScrollBar();
    // Five and four take one row each and the broken line two, which makes four rows in a view of
    // three. The first line therefore becomes 3 and one row stays empty.
    view->ScrollDown(view->GetNumLines());
    EXPECT_EQ(view->GetFirstVisibleLine(), 3) << "the newest line is in view; the broken one would not fit";

    // The mouse is put over the view first, in a frame of its own, so that the wheel event finds
    // it there.
    Frame({move(0.01f, 0.01f)});
    nInputEvent wheel;
    wheel.type = nInputEvent::Wheel;
    wheel.wheel = 1.0f;
    Frame({wheel});
    EXPECT_EQ(view->GetFirstVisibleLine(), 2) << "the wheel away from the player scrolls up";

    view->Clear();
    EXPECT_EQ(view->GetNumLines(), 0);
    EXPECT_EQ(view->GetFirstVisibleLine(), 0);
    EXPECT_EQ(view->GetMaxFirstVisibleLine(), 0);
}

TEST_F(TextViewTest, ClicksSelectLinesAndADoubleClickIsPut)
{
    gui->RegisterEventListener(window);
    // Counts only double clicks; the handler also fails the test if an event of another type or
    // sender arrives.
    int doubleClicks = 0;
    window->onEvent = [&](const nGuiEvent& e) {
        EXPECT_EQ(e.GetType(), nGuiEvent::SelectionDblClicked);
        EXPECT_EQ(e.GetWidget(), view);
        doubleClicks++;
    };
    const vector2 third = OnRow(2), second = OnRow(1);
    Frame({click(third.x, third.y)});
    EXPECT_EQ(view->GetSelectionIndex(), 0) << "selection is off";

    view->SetSelectionEnabled(true);
    // The clicks are timed as pairs: 1.0 and 2.0 hit the same line a whole second apart, 2.3 comes
    // soon enough but on another line, and 2.5 follows on that same line after 0.2 seconds and
    // counts.
    gui->SetTime(1.0);
    Frame({click(third.x, third.y)});
    EXPECT_EQ(view->GetSelectionIndex(), 2) << "the broken line starts on the third row";
    gui->SetTime(2.0);
    Frame({click(third.x, third.y)});
    EXPECT_EQ(doubleClicks, 0) << "too slow";
    gui->SetTime(2.3);
    Frame({click(second.x, second.y)});
    EXPECT_EQ(doubleClicks, 0) << "another line";
    gui->SetTime(2.5);
    Frame({click(second.x, second.y)});
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(view->GetSelectionIndex(), 1);
    // Only 0.1 seconds after the last click on the same line, yet no event: the double click used
    // up both of its clicks.
    gui->SetTime(2.6);
    Frame({click(second.x, second.y)});
    EXPECT_EQ(doubleClicks, 1) << "a third click starts anew";

    // The view has four lines, so 9 is cut to the last index, 3.
    view->SetSelectionIndex(9);
    EXPECT_EQ(view->GetSelectionIndex(), 3);
}

TEST_F(GuiInputTest, TextEntryEditsAtItsCursor)
{
    RecordingWindow* w = NewWindow("w");
    auto* entry = NewWidget<nGuiTextEntry>("nguitextentry", "text_entry", w);
    entry->SetRect(nRectangle(0.1f, 0.1f, 0.5f, 0.15f));
    entry->SetText("h\xc3\xa9llo");  // "héllo": é is two bytes
    // The cursor is a byte offset, so it reads 6 after five characters.
    EXPECT_EQ(entry->GetCursor(), 6);
    Frame({CharEvent("x"), KeyEvent("backspace")});
    EXPECT_STREQ(entry->GetText(), "h\xc3\xa9llo") << "inactive: no editing";

    entry->SetActive(true);
    // Typing gives "héllo!" with the cursor at 7. Two steps left put it at 5, before the o, and
    // backspace takes the l in front of it.
    Frame({CharEvent("!"), KeyEvent("left"), KeyEvent("left"), KeyEvent("backspace")});
    EXPECT_STREQ(entry->GetText(), "h\xc3\xa9lo!");
    // Delete removes the h. Right then steps over both bytes of é and backspace removes both,
    // which leaves the cursor at 0.
    Frame({KeyEvent("home"), KeyEvent("delete"), KeyEvent("right"), KeyEvent("backspace")});
    EXPECT_STREQ(entry->GetText(), "lo!") << "keys move and delete whole characters";
    EXPECT_EQ(entry->GetCursor(), 0);
    // Newline, tab and 0x7f are dropped one by one, while the letters around them in the same
    // event are kept.
    Frame({CharEvent("a\nb\tc\x7f"), KeyEvent("end"), CharEvent("\xe2\x82\xac")});
    EXPECT_STREQ(entry->GetText(), "abclo!\xe2\x82\xac") << "control characters are dropped";

    Frame({KeyEvent("home")});
    entry->SetActive(false);
    entry->SetActive(true);
    EXPECT_EQ(entry->GetCursor(), int(std::strlen(entry->GetText()))) << "activating puts the cursor at the end";

    entry->SetActive(false);
    Frame({click(0.2f, 0.12f)});
    EXPECT_TRUE(entry->IsActive()) << "a click activates";
    entry->SetMaxLength(10);
    // The text is nine bytes long, counting three for the euro sign. One more digit would fit
    // under ten, but the event is refused as a whole and not cut short.
    Frame({CharEvent("12345")});
    EXPECT_STREQ(entry->GetText(), "abclo!\xe2\x82\xac") << "beyond the limit nothing is typed";
}

TEST_F(GuiInputTest, APlaceholderIsNeverPartOfTheText)
{
    RecordingWindow* w = NewWindow("w");
    auto* entry = NewWidget<nGuiTextEntry>("nguitextentry", "text_entry", w);
    entry->SetRect(nRectangle(0.1f, 0.1f, 0.5f, 0.15f));
    entry->SetPlaceholder("<new save>");
    entry->SetActive(true);
    EXPECT_STREQ(entry->GetText(), "");
    // The cursor ignores the placeholder's length, so typing starts at the front of an empty text.
    EXPECT_EQ(entry->GetCursor(), 0);
    Frame({CharEvent("mysave")});
    EXPECT_STREQ(entry->GetText(), "mysave");
    // Six backspaces for the six letters bring the text back to empty, and the placeholder has to
    // survive the typing.
    Frame({KeyEvent("backspace"), KeyEvent("backspace"), KeyEvent("backspace"), KeyEvent("backspace"),
           KeyEvent("backspace"), KeyEvent("backspace")});
    EXPECT_STREQ(entry->GetText(), "");
    EXPECT_STREQ(entry->GetPlaceholder(), "<new save>");
}

TEST_F(GuiInputTest, SliderFollowsTheDraggedKnobAndPutsItsChanges)
{
    RecordingWindow* w = NewWindow("w");
    auto* slider = NewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", "slider_music", w);
    slider->SetRect(nRectangle(0.0f, 0.1f, 1.0f, 0.2f));
    // Set before the window is registered, so the count below starts from the value 50.
    slider->SetValue(50.0f);
    gui->RegisterEventListener(w);
    int changes = 0;
    w->onEvent = [&](const nGuiEvent& e) {
        EXPECT_EQ(e.GetType(), nGuiEvent::SliderChanged);
        EXPECT_EQ(e.GetWidget(), slider);
        changes++;
    };
    const nRectangle track = slider->GetTrackRect();
    EXPECT_FLOAT_EQ(track.v0.x, 0.2f);
    EXPECT_FLOAT_EQ(track.v1.x, 0.95f);
    const float knob = slider->GetKnobRect().width();
    // The knob takes 10 parts of 110, that is about 0.068 of the 0.75 wide track.
    EXPECT_NEAR(knob, 0.75f * 10.0f / 110.0f, 1e-5f);
    // Gives the x at which the knob's centre stands for a share of the range. The knob can travel
    // only the track's width less its own, so a quarter is 0.2 + 0.034 + 0.170 = 0.4045 and must
    // read as 25.
    auto at = [&](float share) { return track.v0.x + knob * 0.5f + share * (track.width() - knob); };

    Frame({click(at(0.25f), 0.15f)});
    EXPECT_FLOAT_EQ(slider->GetValue(), 25.0f);
    Frame({move(0.99f, 0.5f)});  // dragging goes on off the slider
    EXPECT_FLOAT_EQ(slider->GetValue(), 100.0f);
    // The move before the release stays at 100 and puts no event. The move after it is over the
    // track but must do nothing, so the two changes are 50 to 25 and 25 to 100.
    Frame({move(0.995f, 0.5f), release(0.99f, 0.5f), move(at(0.5f), 0.15f)});
    EXPECT_FLOAT_EQ(slider->GetValue(), 100.0f) << "released";
    EXPECT_EQ(changes, 2) << "one event per change";
    EXPECT_STREQ(slider->GetValueText().Get(), "100");

    slider->SetValue(140.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 100.0f);
    EXPECT_EQ(changes, 2) << "values set by code put nothing";
}

// The format is filled with one integer, so another conversion such as %s, or a second one, would
// read an argument of the wrong type or none at all. A doubled percent sign is plain text and does
// not count.
TEST_F(GuiTest, SliderValueFormatMustHoldOneInteger)
{
    auto* slider = NewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", "s", gui->GetRootWindow());
    slider->SetValue(42.0f);
    struct Case
    {
        const char* format;
        bool ok;
    } cases[] = {{"%d", true}, {"Vol %3d%%", true}, {"%-2i", true}, {"%s", false},
                 {"%d %d", false}, {"100%", false}, {"none", false}, {"%n", false}};
    for (const Case& c : cases)
        EXPECT_EQ(nGuiHoriSliderGroup::IsIntegerFormat(c.format), c.ok) << c.format;
    slider->SetValueFormat("Vol %3d%%");
    // 42 is padded to three places, hence two spaces, and %% prints one percent sign.
    EXPECT_STREQ(slider->GetValueText().Get(), "Vol  42%");
    // A refused format is logged and the one set before stays in use.
    slider->SetValueFormat("%s");
    EXPECT_STREQ(slider->GetValueFormat(), "Vol %3d%%");
    EXPECT_NE(log.lines.find("bad value format '%s'"), std::string::npos);
}
