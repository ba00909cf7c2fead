/*
 * Checks where the form layout puts its children and how the tabbed layout switches its pages. For
 * the form, pins are recorded first, and SetRect on the form then works out the child rectangles,
 * which are relative to the form and not to the screen. The table test makes one widget per case
 * next to a shared anchor and puts the anchor's pins back after each round. The tab test sends
 * mouse input through Frame instead and watches the events that reach a registered window.
 */
#include "gui_fixture.h"
#include "gui/nguiformlayout.h"
#include "gui/nguitabbedlayout.h"
#include "gui/nguitextbutton.h"

using Edge = nGuiFormLayout::Edge;

namespace {

struct Pin
{
    Edge edge;
    int other;  // -1: the layout
    // Counted inward from the form's own edge, or as the gap to the facing edge of the anchor:
    // Right with 0.02 on a form 0.8 wide ends at x 0.78.
    float offset;
};

struct LayoutCase
{
    const char* name;
    vector2 minSize, maxSize;
    // Its size matters where there is no minimum: 0.3 by 0.2 is kept in one case, while 0.3 by 0.3
    // becomes the minimum 0.1 by 0.05 in another.
    nRectangle start;
    std::vector<Pin> pins;
    nRectangle expected;
};

}  // namespace

class FormLayoutTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        form = NewWidget<nGuiFormLayout>("nguiformlayout", "form", gui->GetRootWindow());
        // an anchor widget the cases attach to: (0.5, 0.6)-(0.7, 0.8) after the layout
        anchor = NewWidget<nGuiWidget>("nguiwidget", "anchor", form);
        anchor->SetMinSize(vector2(0.2f, 0.2f));
        form->AttachForm(anchor, Edge::Right, 0.1f);
        form->AttachForm(anchor, Edge::Bottom, 0.2f);
    }
    nGuiFormLayout* form = nullptr;
    nGuiWidget* anchor = nullptr;
};

TEST_F(FormLayoutTest, AttachmentsPlaceChildrenWhenTheRectangleIsSet)
{
    // The form is 0.8 wide and 1.0 high, so a Right pin of 0.05 ends at 0.75. The anchor starts at
    // x 0.5, so a Right pin of 0.02 against it ends at 0.48, and the minimum width 0.1 starts that
    // widget at 0.38.
    const LayoutCase cases[] = {
        {"all four edges span the form", {0, 0}, {1, 1}, {}, {{Edge::Top, -1, 0.1f}, {Edge::Bottom, -1, 0.1f}, {Edge::Left, -1, 0.05f}, {Edge::Right, -1, 0.05f}}, {0.05f, 0.1f, 0.75f, 0.9f}},
        {"one edge each takes the minimum size", {0.1f, 0.05f}, {1, 1}, {0, 0, 0.3f, 0.3f}, {{Edge::Top, -1, 0.02f}, {Edge::Right, -1, 0.02f}}, {0.68f, 0.02f, 0.78f, 0.07f}},
        {"without a minimum the size is kept", {0, 0}, {1, 1}, {0, 0, 0.3f, 0.2f}, {{Edge::Left, -1, 0.1f}}, {0.1f, 0, 0.4f, 0.2f}},
        {"a span is cut to the maximum size", {0, 0.04f}, {0.3f, 0.04f}, {}, {{Edge::Left, -1, 0}, {Edge::Right, -1, 0}, {Edge::Top, -1, 0}}, {0, 0, 0.3f, 0.04f}},
        {"beyond the facing edges of another", {0.1f, 0.1f}, {1, 1}, {}, {{Edge::Bottom, 0, 0.01f}, {Edge::Right, 0, 0.02f}}, {0.38f, 0.49f, 0.48f, 0.59f}},
        {"below and right of another", {0.1f, 0.1f}, {1, 1}, {}, {{Edge::Top, 0, 0}, {Edge::Left, 0, 0.01f}}, {0.71f, 0.8f, 0.81f, 0.9f}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        nGuiWidget* w = NewWidget<nGuiWidget>("nguiwidget", "w", form);
        w->SetMinSize(c.minSize);
        w->SetMaxSize(c.maxSize);
        w->SetRect(c.start);
        for (const Pin& p : c.pins)
            p.other < 0 ? form->AttachForm(w, p.edge, p.offset) : form->AttachWidget(w, p.edge, anchor, p.offset);
        // The pins must be in place by now, because this call computes the rectangles. The form
        // starts at x 0.1, yet the expected values don't contain that 0.1.
        form->SetRect(nRectangle(0.1f, 0.0f, 0.9f, 1.0f));
        EXPECT_NEAR(anchor->GetRect().v0.x, 0.5f, 1e-5f);
        const nRectangle& r = w->GetRect();
        EXPECT_NEAR(r.v0.x, c.expected.v0.x, 1e-5f);
        EXPECT_NEAR(r.v0.y, c.expected.v0.y, 1e-5f);
        EXPECT_NEAR(r.v1.x, c.expected.v1.x, 1e-5f);
        EXPECT_NEAR(r.v1.y, c.expected.v1.y, 1e-5f);
        w->Release();
        // This drops the anchor's two pins from SetUp as well, so they are made again for the next
        // case.
        form->ClearAttachments();
        form->AttachForm(anchor, Edge::Right, 0.1f);
        form->AttachForm(anchor, Edge::Bottom, 0.2f);
    }
}

TEST_F(FormLayoutTest, OrderOfAttachmentsDoesNotMatterAndCirclesAreReported)
{
    nGuiWidget* below = NewWidget<nGuiWidget>("nguiwidget", "below", form);
    below->SetMinSize(vector2(0.1f, 0.1f));
    form->ClearAttachments();
    form->AttachWidget(below, Edge::Top, anchor, 0.0f);  // before the anchor's own pins
    form->AttachForm(anchor, Edge::Top, 0.3f);
    // The anchor runs from 0.3 to 0.5 by its minimum height of 0.2, so below can start at 0.5 only
    // if the anchor is placed first.
    form->SetRect(nRectangle(0, 0, 1, 1));
    EXPECT_NEAR(below->GetRect().v0.y, 0.5f, 1e-5f);

    // Each left edge now depends on the other, so no order can resolve them. SetRect must still
    // return, and the log must tell of the circle.
    form->AttachWidget(anchor, Edge::Left, below, 0.0f);
    form->AttachWidget(below, Edge::Left, anchor, 0.0f);
    form->SetRect(nRectangle(0, 0, 1, 1));
    EXPECT_NE(log.lines.find("go round in a circle"), std::string::npos) << log.lines;
}

TEST_F(GuiInputTest, TabButtonsSwitchThePageBeforeTheirActionArrives)
{
    RecordingWindow* w = NewWindow("settings");
    auto* tabs = NewWidget<nGuiTabbedLayout>("nguitabbedlayout", "tabbed_layout", w);
    tabs->SetNumTabs(3);
    tabs->SetTabText(1, "Audio");
    tabs->SetRect(nRectangle(0.0f, 0.0f, 0.9f, 0.5f));
    ASSERT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_TRUE(tabs->GetPage(0)->IsShown());
    EXPECT_FALSE(tabs->GetPage(1)->IsShown());
    EXPECT_STREQ(tabs->GetTabButton(1)->GetText(), "Audio");
    EXPECT_GT(tabs->GetPage(1)->GetRect().v0.y, 0.0f) << "pages lie below the buttons";

    gui->RegisterEventListener(w);
    // No tab has the index -1, so the check after the frame also fails if the event never arrives.
    int seenTab = -1;
    w->onEvent = [&](const nGuiEvent& e) {
        EXPECT_EQ(e.GetType(), nGuiEvent::Action);
        EXPECT_EQ(e.GetWidget(), tabs->GetTabButton(1));
        // Read inside the handler, since what counts is the open tab at the moment of delivery,
        // not after the frame.
        seenTab = tabs->GetActiveTab();
    };
    // The x of 0.45 is the middle of the 0.9 wide layout and so falls on the second of the three
    // buttons.
    Frame({click(0.45f, 0.01f), release(0.45f, 0.01f)});
    EXPECT_EQ(seenTab, 1);
    EXPECT_TRUE(tabs->GetPage(1)->IsShown());
    EXPECT_FALSE(tabs->GetPage(0)->IsShown());
    // the open tab's title is the one not dimmed
    EXPECT_FLOAT_EQ(tabs->GetTabButton(1)->GetColor().w, 1.0f);
    EXPECT_LT(tabs->GetTabButton(0)->GetColor().w, 1.0f);

    // Tab 1 is open when its page goes, so the open tab has to fall back to 0, and the page object
    // must leave the kernel's name tree too.
    tabs->SetNumTabs(1);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_EQ(tabs->GetPage(1), nullptr);
    EXPECT_EQ(kernel->Lookup((tabs->GetFullName() + "/page1").Get()), nullptr);
}
