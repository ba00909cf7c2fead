/*
 * Runs Lua scripts against a live GUI and then checks the outcome from C++, finding the objects by
 * their full kernel paths. The fixture adds a script server to the base GUI fixture and leaves the
 * GUI without a skin. One test builds a skin, a font and a small widget tree in a single script.
 * The other passes wrong words and wrong objects, and expects log lines while the state stays as
 * it was.
 */
#include "gui_fixture.h"
#include "gui/nguibar.h"
#include "gui/nguiformlayout.h"
#include "gui/nguitextlabel.h"
#include "script/nluapackage.h"
#include "script/nscriptserver.h"

class GuiLuaTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Called before kernel->New asks for nluaserver by its class name.
        nluapackage();
        lua = static_cast<nScriptServer*>(kernel->New("nluaserver", "/sys/servers/script"));
        // After a fatal failure in SetUp GoogleTest does not run the test body, so the tests can
        // use lua without checking it.
        ASSERT_NE(lua, nullptr);
        NewSkin();
        // Both tests count on starting from null: one sees the script's skin appear, the other
        // sees that a refused skin leaves it null.
        gui->SetSkin(nullptr);
    }
    // A failing script is reported together with its result text but does not end the test,
    // because EXPECT_TRUE lets the checks after it run.
    bool Run(const std::string& script)
    {
        nString result;
        bool ok = lua->Run(script.c_str(), result);
        EXPECT_TRUE(ok) << result.Get();
        return ok;
    }
    nScriptServer* lua = nullptr;
};

TEST_F(GuiLuaTest, LayoutFunctionsBuildSkinsFontsAndWidgets)
{
    // sel sets the parent for relative names, which is how title ends up at /gui/load/form/title.
    // The form's setrect comes after the attach calls because it places the children, and the last
    // sel goes back to the root.
    Run("local skin = new('nguiskin', '/sys/share/skins/default')\n"
        "skin:addbrush('bar', '" + texture + "', 0, 16, 64, 16, 1, 0.5, 0.5, 1)\n"
        "skin:settitletextcolor(1, 1, 0, 1)\n"
        "skin:settextcolor(0.5, 0.5, 0.5, 1)\n"
        "skin:setwindowfont('dialog')\n"
        "local gui = lookup('/sys/servers/gui')\n"
        "gui:setskin(skin)\n"
        "assert(gui:getskin() == skin)\n"
        "assert(gui:addfont('dialog', 'DejaVu Sans', 20, false, false))\n"
        "sel('/gui')\n"
        "local load = new('nguiwindow', 'load')\n"
        "sel(load)\n"
        "local bar = new('nguibar', 'progress')\n"
        "bar:setrect(0.1, 0.8, 0.9, 0.85)\n"
        "bar:setdefaultbrush('bar')\n"
        "bar:setfillmode(1)\n"
        "bar:setfillstate(0.5)\n"
        "local form = new('nguiformlayout', 'form')\n"
        "sel(form)\n"
        "local title = new('nguitextlabel', 'title')\n"
        "title:settext('Loading')\n"
        "title:setfont('dialog')\n"
        "title:setcolor(1, 0, 0, 1)\n"
        "title:setalignment('center')\n"
        "title:setclipping(false)\n"
        "title:setwordbreak(true)\n"
        "title:setvcenter(true)\n"
        "title:setminsize(0.3, 0.05)\n"
        "title:setdisabledbrush('bar')\n"
        "title:disable()\n"
        "local logo = new('nguilabel', 'logo')\n"
        "logo:setminsize(0.1, 0.1)\n"
        "logo:hide()\n"
        "form:attachform(title, 'top', 0.1)\n"
        "form:attachform(title, 'right', 0.05)\n"
        "form:attachwidget(logo, 'top', title, 0.01)\n"
        "form:setrect(0, 0, 1, 1)\n"
        "sel('/')\n");

    auto* skin = static_cast<nGuiSkin*>(kernel->Lookup("/sys/share/skins/default"));
    ASSERT_EQ(gui->GetSkin(), skin);
    EXPECT_FLOAT_EQ(skin->GetTitleTextColor().z, 0.0f);
    EXPECT_STREQ(skin->GetWindowFont(), "dialog");
    // The brush starts 16 pixels down a texture 32 pixels high: 16 / 32 = 0.5.
    EXPECT_FLOAT_EQ(skin->FindBrush("bar")->GetUvRect().v0.y, 0.5f);
    EXPECT_FLOAT_EQ(skin->FindBrush("bar")->GetColor().y, 0.5f);
    EXPECT_TRUE(gfx->HasFont("dialog"));

    auto* bar = static_cast<nGuiBar*>(kernel->Lookup("/gui/load/progress"));
    ASSERT_NE(bar, nullptr);
    // The script passes the plain number 1, so renumbering the enum would change what existing
    // scripts do.
    EXPECT_EQ(bar->GetFillMode(), nGuiBar::RightToLeft);
    EXPECT_FLOAT_EQ(bar->GetFillState(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetRect().v1.x, 0.9f);

    auto* title = static_cast<nGuiTextLabel*>(kernel->Lookup("/gui/load/form/title"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetText(), "Loading");
    EXPECT_STREQ(title->GetFont(), "dialog");
    EXPECT_EQ(title->GetAlignment(), nGuiTextLabel::Center);
    EXPECT_FALSE(title->GetClipping());
    EXPECT_TRUE(title->GetWordBreak());
    EXPECT_TRUE(title->GetVCenter());
    // The title was disabled by the script, so the disabled brush is the current one.
    EXPECT_STREQ(title->GetCurrentBrush(), "bar");
    // The right pin of 0.05 ends the title at 0.95, and its minimum width of 0.3 starts it at
    // 0.65. Down the screen, 0.1 plus the height 0.05 gives 0.15.
    EXPECT_NEAR(title->GetRect().v0.x, 0.65f, 1e-5f);
    EXPECT_NEAR(title->GetRect().v1.y, 0.15f, 1e-5f);
    auto* logo = static_cast<nGuiWidget*>(kernel->Lookup("/gui/load/form/logo"));
    EXPECT_FALSE(logo->IsShown());
    // A hidden widget is still laid out: the title's lower edge at 0.15 plus the gap of 0.01.
    EXPECT_NEAR(logo->GetRect().v0.y, 0.16f, 1e-5f);
}

TEST_F(GuiLuaTest, BadWordsAreLoggedAndChangeNothing)
{
    // Run expects success, so a bad argument has to be logged and must not stop the script. The
    // four bad calls are an unknown edge, a server where a widget belongs, an unknown alignment
    // and an object that is no skin.
    Run("sel('/gui/mainwnd')\n"
        "local form = new('nguiformlayout', 'form')\n"
        "sel(form)\n"
        "local label = new('nguitextlabel', 'label')\n"
        "form:attachform(label, 'middle', 0.1)\n"
        "form:attachform(lookup('/sys/servers/gui'), 'top', 0.1)\n"
        "label:setalignment('up')\n"
        "lookup('/sys/servers/gui'):setskin(lookup('/gui'))\n"
        "sel('/')\n");
    auto* form = static_cast<nGuiFormLayout*>(kernel->Lookup("/gui/mainwnd/form"));
    // Neither refused attachform call may leave a pin behind.
    EXPECT_EQ(form->GetNumAttachments(), 0);
    EXPECT_EQ(gui->GetSkin(), nullptr);
    for (const char* text : {"unknown edge 'middle'", "'/sys/servers/gui' is not a widget", "unknown alignment 'up'",
                             "'/gui' is not a skin"})
        EXPECT_NE(log.lines.find(text), std::string::npos) << text << "\n" << log.lines;
}
