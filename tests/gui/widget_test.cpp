/*
 * Checks buttons, brushes, fonts, the fill bar and what a frame really draws. Input tests send
 * presses and releases through Frame and note which widgets put events to the registered window.
 * Brush and font tests need a skin, so they make one first; brush sizes are then pixels divided by
 * a reference screen of 1024 by 768. The last test counts the quads of one frame, which shows
 * hiding and empty parts by their effect on drawing and not by flags.
 */
#include "gui_fixture.h"
#include "gui/nguibar.h"
#include "gui/nguibutton.h"
#include "gui/nguiclientwindow.h"
#include "gui/nguitextbutton.h"

using Calls = std::vector<std::string>;

TEST_F(GuiInputTest, ButtonPutsButtonUpOnlyForAPressAndReleaseOnIt)
{
    RecordingWindow* w = NewWindow("w");
    auto* button = NewWidget<nGuiButton>("nguibutton", "ok", w);
    button->SetRect(nRectangle(0.1f, 0.1f, 0.2f, 0.2f));
    auto* text = NewWidget<nGuiTextButton>("nguitextbutton", "cancel", w);
    text->SetRect(nRectangle(0.3f, 0.1f, 0.4f, 0.2f));
    gui->RegisterEventListener(w);
    // Keeps the senders in order, so that one comparison proves both who put an event and that the
    // two broken presses put none.
    std::vector<nGuiWidget*> senders;
    w->onEvent = [&](const nGuiEvent& e) {
        EXPECT_EQ(e.GetType(), nGuiEvent::ButtonUp);
        senders.push_back(e.GetWidget());
    };
    // Of the four presses only the first and the last begin and end on the same widget.
    Frame({click(0.15f, 0.15f), release(0.15f, 0.15f),   // click
           click(0.15f, 0.15f), release(0.5f, 0.5f),     // dragged off before release
           click(0.5f, 0.5f), release(0.15f, 0.15f),     // pressed elsewhere
           click(0.35f, 0.15f), release(0.35f, 0.15f)});
    EXPECT_EQ(senders, (std::vector<nGuiWidget*>{button, text}));
    EXPECT_FALSE(button->IsPressed()) << "a release anywhere ends the press";
}

TEST_F(GuiInputTest, WidgetDrawsTheBrushOfItsState)
{
    RecordingWindow* w = NewWindow("w");
    auto* button = NewWidget<nGuiButton>("nguibutton", "b", w);
    button->SetRect(nRectangle(0.1f, 0.1f, 0.2f, 0.2f));
    // The test makes no skin: GetCurrentBrush gives the chosen name, whether or not such a brush
    // exists.
    button->SetDefaultBrush("n");
    EXPECT_STREQ(button->GetCurrentBrush(), "n");
    Frame({move(0.15f, 0.15f)});
    EXPECT_STREQ(button->GetCurrentBrush(), "n") << "no highlight brush: the default";
    button->SetHighlightBrush("h");
    button->SetPressedBrush("p");
    button->SetDisabledBrush("d");
    // The mouse has not moved since the last frame, so the new highlight brush counts at once
    // without another event.
    EXPECT_STREQ(button->GetCurrentBrush(), "h");
    Frame({click(0.15f, 0.15f)});
    // Pressed wins over highlight while the mouse is on the button.
    EXPECT_STREQ(button->GetCurrentBrush(), "p");
    Frame({release(0.15f, 0.15f), move(0.5f, 0.5f)});
    EXPECT_STREQ(button->GetCurrentBrush(), "n");
    button->Disable();
    // With the mouse away and nothing pressed, disabling alone changes the brush.
    EXPECT_STREQ(button->GetCurrentBrush(), "d");
}

TEST_F(GuiTest, BarDrawsTheFilledPartFromItsSide)
{
    auto* bar = NewWidget<nGuiBar>("nguibar", "progress", gui->GetRootWindow());
    struct Case
    {
        int mode;
        float state;
        // In shares of the bar, not of the screen: mode 1 at 0.25 fills from x 0.75 to 1, and mode
        // 2 at 0.5 fills the upper half.
        nRectangle part;
    } cases[] = {
        {0, 0.25f, {0, 0, 0.25f, 1}},
        {1, 0.25f, {0.75f, 0, 1, 1}},
        {2, 0.5f, {0, 0, 1, 0.5f}},
        {3, 0.5f, {0, 0.5f, 1, 1}},
        {0, 1.5f, {0, 0, 1, 1}},
        {0, -1.0f, {0, 0, 0, 1}},
        {0, std::nanf(""), {0, 0, 0, 1}},
    };
    // The last three cases keep the state within 0 to 1: 1.5 fills the bar, while -1 and a NaN
    // leave it empty. NaN needs a case of its own because every ordered comparison with it is
    // false.
    for (const Case& c : cases) {
        bar->SetFillMode(c.mode);
        bar->SetFillState(c.state);
        nRectangle p = bar->GetFilledPart();
        EXPECT_FLOAT_EQ(p.v0.x, c.part.v0.x) << c.mode << " " << c.state;
        EXPECT_FLOAT_EQ(p.v0.y, c.part.v0.y) << c.mode << " " << c.state;
        EXPECT_FLOAT_EQ(p.v1.x, c.part.v1.x) << c.mode << " " << c.state;
        EXPECT_FLOAT_EQ(p.v1.y, c.part.v1.y) << c.mode << " " << c.state;
    }
    // Only 0 to 3 are modes; another number is logged and not taken over.
    bar->SetFillMode(7);
    EXPECT_EQ(bar->GetFillMode(), nGuiBar::LeftToRight);
    EXPECT_NE(log.lines.find("unknown fill mode 7"), std::string::npos);
}

TEST_F(GuiTest, BrushSizeIsItsTextureRectangleOnTheReferenceScreen)
{
    nGuiSkin* skin = NewSkin();
    nGuiBrush* brush = skin->AddBrush("zorvan", texture.c_str(), 16, 8, 32, 16, vector4(1, 1, 1, 1));
    // The texture is 64 by 32, so the rectangle at 16, 8 of 32 by 16 pixels starts at 16 / 64 =
    // 0.25 and ends at 24 / 32 = 0.75.
    EXPECT_FLOAT_EQ(brush->GetUvRect().v0.x, 0.25f);
    EXPECT_FLOAT_EQ(brush->GetUvRect().v1.y, 0.75f);
    vector2 size = gui->GetBrushSize("zorvan");
    EXPECT_FLOAT_EQ(size.x, 32.0f / 1024.0f);
    EXPECT_FLOAT_EQ(size.y, 16.0f / 768.0f);

    nRectangle cut = brush->GetUvRect();
    cut.v1.y = cut.v0.y + 0.25f;  // half its height, as the health bar does
    // The size follows the UV rectangle: 0.25 of 32 pixels is 8, so the height becomes 8 / 768.
    brush->SetUvRect(cut);
    EXPECT_FLOAT_EQ(gui->GetBrushSize("zorvan").y, 8.0f / 768.0f);

    // defined again: the same brush, so those who hold it see the change
    EXPECT_EQ(skin->AddBrush("zorvan", texture.c_str(), 0, 0, 64, 32, vector4(1, 1, 1, 0.3f)), brush);
    EXPECT_FLOAT_EQ(gui->GetBrushSize("zorvan").x, 64.0f / 1024.0f);

    EXPECT_FLOAT_EQ(gui->GetBrushSize("missing").x, 0.0f);
    // Asked a second time on purpose: the unknown name is logged once, not on each lookup, as
    // drawing code may ask every frame.
    gui->GetBrushSize("missing");
    EXPECT_EQ(LogCount("nGuiServer: unknown brush 'missing'\n"), 1) << log.lines;
}

TEST_F(GuiTest, BrushOfAnUnreadableTextureKeepsItsSize)
{
    nGuiSkin* skin = NewSkin();
    skin->AddBrush("gone", "/no/such/texture.png", 0, 0, 100, 50, vector4(1, 1, 1, 1));
    // The size comes from the 100 by 50 pixels given to AddBrush, so a layout holds even if the
    // picture can't be read.
    EXPECT_FLOAT_EQ(gui->GetBrushSize("gone").x, 100.0f / 1024.0f);
    EXPECT_NE(log.lines.find("can't read the texture '/no/such/texture.png' of brush 'gone'"), std::string::npos)
        << log.lines;
}

TEST_F(GuiTest, FontsByNameAndTheSkinsWindowFontForUnknownOnes)
{
    nGuiSkin* skin = NewSkin();
    ASSERT_TRUE(gui->AddFont("dialog", "DejaVu Sans", 24, false, false));
    ASSERT_TRUE(gui->AddFont("small", "DejaVu Sans", 12, true, false));
    EXPECT_GT(gui->GetTextHeight("dialog"), gui->GetTextHeight("small"));
    // Text heights are shares of the screen height, so they are multiplied back to pixels. The
    // wide tolerance leaves room for the line spacing that the font adds to 24.
    EXPECT_NEAR(gui->GetTextHeight("dialog") * float(gfx->GetDisplayHeight()), 28.0f, 6.0f);

    skin->SetWindowFont("small");
    // An unknown font name resolves to the skin's window font. The two lookups of "menu" together
    // may leave one log line.
    EXPECT_STREQ(gui->ResolveFont("menu"), "small");
    EXPECT_FLOAT_EQ(gui->GetTextHeight("menu"), gui->GetTextHeight("small"));
    EXPECT_EQ(LogCount("nGuiServer: unknown font 'menu'\n"), 1) << log.lines;
}

TEST_F(GuiTest, WidgetsDrawWhenTheyAndTheirAncestorsAreShown)
{
    nGuiSkin* skin = NewSkin();
    skin->AddBrush("frame", texture.c_str(), 0, 0, 64, 32, vector4(1, 1, 1, 1));
    skin->AddBrush("title", texture.c_str(), 0, 0, 64, 8, vector4(1, 1, 1, 1));
    auto* w = static_cast<nGuiClientWindow*>(gui->NewWindow("nguiclientwindow", true));
    w->SetRect(nRectangle(0.1f, 0.1f, 0.5f, 0.5f));
    w->SetDefaultBrush("frame");
    w->SetTitleBrush("title");
    auto* pic = NewWidget<nGuiLabel>("nguilabel", "pic", w);
    pic->SetDefaultBrush("frame");
    auto* bar = NewWidget<nGuiBar>("nguibar", "bar", w);
    bar->SetDefaultBrush("frame");
    EXPECT_EQ(QuadsOfOneFrame(), 4) << "frame, title line, picture, bar";
    // The title brush is 8 pixels high, which sets the height of the title line.
    EXPECT_NEAR(w->GetTitleRect().height(), 8.0f / 768.0f, 1e-6f);
    // An empty bar draws no quad even though it is shown, so with the picture hidden only the
    // frame and the title line are left.
    bar->SetFillState(0.0f);
    pic->Hide();
    EXPECT_EQ(QuadsOfOneFrame(), 2);
    // Hiding the window is enough: the bar and the title need no Hide of their own.
    w->Hide();
    EXPECT_EQ(QuadsOfOneFrame(), 0);
}
