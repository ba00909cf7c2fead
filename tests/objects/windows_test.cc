// The game's windows driven through their GUI events, checked by what they
// do to the game: saves written and listed, loads, settings changed and
// saved, the level frozen while the in-game menu shows.
#include "level_fixture.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GUI_ClientWindow.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_GUI_Menu.h"
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_SaveGameEntry.h"
#include "ZRV_GUI_SaveLoad.h"
#include "ZRV_GUI_Settings.h"
#include "ZRV_GUI_SetControlBox.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Settings.h"
#include "ZRV_TXT_Server.h"
#include "audio/naudioserver3.h"
#include "file/nfileserver2.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextview.h"
#include "input/nkeynames.h"
#include "kernel/nenv.h"
#include "resource/nimage.h"
#include "resource/nimagereader.h"
#include "resource/npngwriter.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Records the events put while it is registered.
class EventRecorder : public nGuiWidget
{
public:
    // Stores three facts for each event: its type, its sender, and whether that sender was a
    // window already closing. The last must be taken here, during delivery, because the window's
    // state has moved on by the time a test looks at it.
    void OnEvent(const nGuiEvent& event) override
    {
        types.push_back(event.GetType());
        senders.push_back(event.GetWidget());
        // An event may come without a widget, so the pointer is tested before IsA, and the cast to
        // nGuiWindow happens after IsA has confirmed it. Senders that are no windows are recorded
        // as not closing.
        auto* window = event.GetWidget() && event.GetWidget()->IsA("nguiwindow")
                           ? static_cast<nGuiWindow*>(event.GetWidget())
                           : nullptr;
        senderClosing.push_back(window && window->IsCloseRequested());
    }
    int count(nGuiEvent::Type type) const { return int(std::count(types.begin(), types.end(), type)); }

    // The three vectors grow together in OnEvent, so index i, or back(), means the same event in
    // each of them.
    std::vector<int> types;
    // These are plain pointers for comparing identities. A window may be destroyed after its
    // fade-out while its pointer is still in here, so don't dereference them later.
    std::vector<nGuiWidget*> senders;
    std::vector<bool> senderClosing;
};

// Init function handed to AddModule in SetUp. It makes the recorder a subclass of nguiwidget,
// which is what lets it be created by name and registered as an event listener. The empty pair of
// command calls means it adds no script commands.
bool recorder_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("EventRecorder");
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Builds one spreadsheet row with the text's id in the first cell and the text in the second. Both
// go into the XML unescaped, so they must not contain characters such as < or &.
std::string row(const std::string& id, const std::string& text)
{
    return "<Row><Cell><Data ss:Type=\"String\">" + id + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
           "</Data></Cell></Row>\n";
}

// Brushes the windows name, in pixels of the reference screen.
const struct
{
    const char* name;
    // The tests derive expected rectangles from these sizes on a screen of 1024 x 768. For example
    // dialog_frame_1 is 512 wide, so the message box is 512 / 1024 = 0.5 wide and, centred, starts
    // at x = 0.25. Changing a size here moves such expectations.
    int w, h;
} Brushes[] = {
    {"dialog_frame_1", 512, 256}, {"dialog_frame_2", 614, 500}, {"dialog_frame_3", 820, 650},
    {"button_n", 120, 32},        {"button_h", 120, 32},        {"button_p", 120, 32},
    {"button2_n", 160, 30},       {"button2_h", 160, 30},       {"button2_p", 160, 30},
    {"menu_in_bg", 200, 220},     {"textentry_n", 300, 24},     {"textentry_h", 300, 24},
    {"textentry_p", 300, 24},     {"textcursor", 2, 20},        {"list_selection", 100, 20},
    {"arrowleft_n", 24, 24},      {"arrowleft_h", 24, 24},      {"arrowleft_p", 24, 24},
    {"arrowright_n", 24, 24},     {"arrowright_h", 24, 24},     {"arrowright_p", 24, 24},
    {"menu_top", 105, 56},        {"menu_bottom", 65, 82},      {"menu_logo", 640, 255},
    {"menu_btn_n", 440, 81},      {"menu_btn_h", 440, 81},
};

}  // namespace

class WindowsTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // The scripts and text files have to lie in the home folder before LevelTest::SetUp starts
        // the game with them. Texts, skin, Lua functions and recorder follow after it, because
        // they need the running servers.
        home.write("system/gui.n2",
                   "-- $parser:nluaserver$ $class:zrvguiinterface$\ncall('setstartlevel', 'levels:default_level.n2')\n");
        // The game script is read back and extended rather than replaced, so the commands the base
        // fixture relies on stay in it.
        home.write("system/game.n2", home.read("system/game.n2") + "call('setgui', 'system:gui.n2')\n");
        writeTexts();
        LevelTest::SetUp();
        ASSERT_NE(game->getGUI(), nullptr);
        addTexts();
        makeSkin();
        ASSERT_TRUE(lua("function setMenuInGameInput() userInput = 'ingame' end\n"
                        "function setStartMenuInput() userInput = 'start' end\n"
                        "function finishDemo() demoFinished = true end\n"
                        "function setFonts() fontsSet = true end\n"));
        nKernelServer* ks = nKernelServer::Instance();
        ks->AddModule("windowstestrecorder", recorder_init, n_new_object<EventRecorder>);
        recorder = static_cast<EventRecorder*>(ks->New("windowstestrecorder", "/test/recorder"));
        // From here on the recorder sees the events put to the GUI, so the counts in the tests
        // start at zero with a fresh recorder for each test.
        gui()->RegisterEventListener(recorder);
    }

    void writeTexts()
    {
        // Just these ids get a text. An id without one shows up as "Localize: " and the id, so a
        // test can tell from a label which id the window asked for, as with "Localize: cancel"
        // beside the translated "OK".
        std::string rows = row("ID", "Text") + row("ok", "OK") + row("newpos", "New position") + row("menu", "Menu") +
                           row("fly", "Fly") + row("escape", "Esc");
        // Number 5 is left out on purpose while 6 exists: the credits test expects the list to end
        // at 4 and not to skip over the gap.
        for (int n : {0, 1, 2, 3, 4, 6})
            rows += row("credits" + std::to_string(n), "Credit " + std::to_string(n));
        // the demo's own texts give way to these
        home.write("system/text/texts.xml", "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"/>\n");
        home.write("system/windows_texts.xml",
                   "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                   "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Worksheet ss:Name=\"texts\"><Table>\n" +
                       rows + "</Table></Worksheet></Workbook>\n");
    }

    void addTexts()
    {
        // The text server exists once the game is up, so this can't move into writeTexts. The
        // check on "ok" shows that the file was found and parsed, without which the label checks
        // would fail in confusing ways.
        ZRV_TXT_Server::getInstance()->addTextFile(ZRV_DT_String("system:windows_texts.xml"));
        ASSERT_TRUE(ZRV_TXT_Server::getInstance()->hasText(ZRV_DT_String("ok")));
    }

    // Makes one small picture, uses it for all brushes and installs the skin and fonts. The path
    // is a parameter because the screenshot test builds a second skin after it has replaced the
    // display.
    void makeSkin(const char* path = "/sys/share/skins/windows")
    {
        nImage image(64, 64);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                // An opaque gradient: red rises from 40 to 229 across, green stays 60, blue falls
                // from 200 to 74 downwards. The darkest sum possible is 40 + 60 + 74 = 174, well
                // above the 60 that the screenshot test takes as lit.
                uint8_t* p = image.Pixel(x, y);
                p[0] = uint8_t(40 + x * 3);
                p[1] = 60;
                p[2] = uint8_t(200 - y * 2);
                p[3] = 255;
            }
        std::string texture = home.path() + "/windows_skin.png";
        ASSERT_TRUE(nPngWriter::Save(image, texture.c_str()));
        auto* skin = static_cast<nGuiSkin*>(nKernelServer::Instance()->New("nguiskin", path));
        for (const auto& b : Brushes)
            skin->AddBrush(b.name, texture.c_str(), 0, 0, b.w, b.h, vector4(1, 1, 1, 1));
        skin->SetWindowFont("dialog");
        // The skin must be set before a client window is created, since creating one without a
        // skin ends the process, as AClientWindowWithoutASkinStops checks.
        gui()->SetSkin(skin);
        for (const char* font : {"dialog", "button", "menu"})
            gui()->AddFont(font, "DejaVu Sans", 18, false, false);
    }

    static nGuiServer* gui() { return nGuiServer::Instance(); }

    // GUI frames: the clock, the input and the GUI server's trigger.
    void guiFrames(int count, double step = 0.05)
    {
        // Each pass moves the clock first, so input and GUI work with the new time, and flushes
        // the input last, after the GUI had its chance to see the events. The game itself is not
        // triggered here, so a pending level change stays pending.
        nTimeServer* clock = nTimeServer::Instance();
        // With a fixed step the fades don't depend on the machine's speed. Ten frames of 0.05 are
        // half a second of GUI time, which the tests use to let a closed window fade out and go.
        clock->SetFixedStep(step);
        for (int i = 0; i < count; i++) {
            clock->Trigger();
            nInputServer::Instance()->Trigger(clock->GetTime());
            gui()->SetTime(clock->GetTime());
            gui()->Trigger();
            nInputServer::Instance()->FlushEvents();
        }
    }

    template <class T = nGuiWidget> T* child(nRoot* window, const char* path)
    {
        // Finds a widget by its path below the window and gives null if there is none. The cast is
        // unchecked, so the caller must name a type that fits the widget at that path.
        return static_cast<T*>(nKernelServer::Instance()->Lookup((window->GetFullName() + "/" + path).Get()));
    }
    // Sends the event a released button would send, without moving a mouse. The windows answer
    // within the call, so a test can check the result in the next line. The function returns void
    // because the ASSERT macros need that.
    void click(nGuiWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        gui()->PutEvent(nGuiEvent(widget, nGuiEvent::ButtonUp));
    }
    // The window type is named by the caller and not checked, so it must fit the module. Tests
    // that have to set something up before the window shows call NewWindow with false instead,
    // then Show.
    template <class T> T* open(const char* module) { return static_cast<T*>(gui()->NewWindow(module, true)); }
    nGuiWindow* front() const { return gui()->GetFrontWindow(); }
    // Asks the game each time instead of keeping the pointer, because a test may delete the
    // settings object. The result is null then.
    ZRV_Settings* settings() const { return game->getSettings(); }
    std::string luaGlobal(const char* name) { return luaValue(name); }
    // Returns the whole saved file as text, or an empty string if there is none, so a missing file
    // makes the searches in the tests fail instead of crashing.
    std::string settingsFile() const
    {
        std::ifstream in(home.userFolder() + "settings.n2");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string viewLines(nGuiTextView* view)
    {
        // Each line is followed by a bar, which keeps empty lines visible: "|Credit 0|" is an
        // empty line and then a text. A view without lines gives an empty string.
        std::string lines;
        for (int i = 0; i < view->GetNumLines(); i++)
            lines += std::string(view->GetLine(i)) + "|";
        return lines;
    }

    // Null until SetUp has created the object under /test/recorder. Besides recording, it serves
    // as a sender that belongs to no window.
    EventRecorder* recorder = nullptr;
};

// ------------------------------------------------------------- message box

TEST_F(WindowsTest, MessageBoxAnswersOnceWithItselfAsSenderAndIsClosingByThen)
{
    // Created without being shown, so that the text can be set before Show.
    auto* box = static_cast<ZRV_GUI_MessageBox*>(gui()->NewWindow("zrvguimessagebox", false));
    box->setText(ZRV_DT_String("Really?"));
    box->Show();
    auto* text = child<nGuiTextLabel>(box, "Layout/TextLabel");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "Really?");
    EXPECT_STREQ(child<nGuiTextButton>(box, "Layout/Ok")->GetText(), "OK");
    EXPECT_STREQ(child<nGuiTextButton>(box, "Layout/Cancel")->GetText(), "Localize: cancel");
    // centred with the size of its frame picture
    EXPECT_NEAR(box->GetRect().v0.x, 0.25f, 1e-5f);
    EXPECT_NEAR(box->GetRect().width(), 0.5f, 1e-5f);

    // The recorder is no child of the box, so a click coming from it must not count as an answer.
    click(recorder);
    EXPECT_FALSE(box->IsCloseRequested()) << "another sender's click does nothing";

    click(child(box, "Layout/Ok"));
    ASSERT_EQ(recorder->count(nGuiEvent::DialogOk), 1);
    EXPECT_EQ(recorder->count(nGuiEvent::DialogCancel), 0);
    EXPECT_EQ(recorder->senders.back(), box);
    // The close request has to come before the answer goes out. A listener that looks at the
    // windows while handling the answer then already finds this box leaving.
    EXPECT_TRUE(recorder->senderClosing.back());
    // The nRef turns invalid when its target is destroyed, so it can be asked after the fade-out,
    // when the plain pointer must no longer be used.
    nRef<nGuiWindow> alive(box);
    guiFrames(10);
    EXPECT_FALSE(alive.isvalid()) << "destroyed after its fade-out";
}

TEST_F(WindowsTest, MessageBoxCancelAnswersDialogCancel)
{
    // The two arguments are text ids, for the question and for the title. Neither is in the test's
    // texts, hence the "Localize: " form in the check.
    ZRV_GUI_MessageBox* box = askConfirmation("quitconfirm", "confirm");
    EXPECT_STREQ(box->getTitle().Get(), "Localize: confirm");
    click(child(box, "Layout/Cancel"));
    ASSERT_EQ(recorder->count(nGuiEvent::DialogCancel), 1);
    EXPECT_EQ(recorder->senders.back(), box);
}

TEST_F(WindowsTest, ClientWindowTitleFollowsAtOnceAndTheClientAreaCanBeLeftOut)
{
    auto* window = static_cast<ZRV_GUI_ClientWindow*>(gui()->NewWindow("zrvguiclientwindow", false));
    // Must come before Show: the check below finds no Layout child at all, rather than a hidden
    // one.
    window->setClientArea(false);
    window->Show();
    EXPECT_EQ(child(window, "Layout"), nullptr);
    window->setTitle(ZRV_DT_String("Later"));
    EXPECT_STREQ(child<nGuiTextLabel>(window, "Title")->GetText(), "Later");
    // the title line, 29 pixels down
    EXPECT_NEAR(child(window, "Title")->GetRect().v0.y, 29.0f / 768.0f, 1e-5f);
    // The same title set through the window's script command, reached by its full name in the
    // kernel's tree. It must change the visible label just as the C++ call does.
    ASSERT_TRUE(lua("lookup('" + std::string(window->GetFullName().Get()) + "'):settitle('By script')"));
    EXPECT_STREQ(child<nGuiTextLabel>(window, "Title")->GetText(), "By script");
}

// ---------------------------------------------------------------- in-game menu

TEST_F(WindowsTest, InGameMenuFreezesTheLevelAndTakesTheMouseUntilItLeaves)
{
    // Opening alone is enough to stop the level, switch the cursor and run the input script. The
    // checks after it need no GUI frame in between.
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    EXPECT_FALSE(level->isActive());
    EXPECT_EQ(nGfxServer2::Instance()->GetCursorVisibility(), nGfxServer2::Custom);
    EXPECT_EQ(luaGlobal("userInput"), "ingame");
    EXPECT_FALSE(settings()->isGameInputActive());

    // a cancelled quit, then a confirmed new game: the start level restarts
    click(child(menu, "layout/btn_quit"));
    nGuiWindow* box = front();
    ASSERT_NE(box, menu);
    EXPECT_STREQ(child<nGuiTextLabel>(box, "Layout/TextLabel")->GetText(), "Localize: quitconfirm");
    click(child(box, "Layout/Cancel"));
    // The cancelled box is still fading out at this point. The new confirmation stands before it,
    // so front() in the next line gives the new box.
    click(child(menu, "layout/btn_new"));
    click(child(front(), "Layout/Ok"));
    EXPECT_TRUE(menu->IsCloseRequested());
    EXPECT_TRUE(level->isActive());
    EXPECT_TRUE(settings()->isGameInputActive());
    EXPECT_EQ(nGfxServer2::Instance()->GetCursorVisibility(), nGfxServer2::None);
    // The start level from gui.n2 is the level already running. A new game must still ask for a
    // level change, or confirming would merely return to the old game.
    EXPECT_TRUE(game->isLevelChangePending());
    // Still unset, which proves that the cancelled quit did not run the script function.
    EXPECT_EQ(luaGlobal("demoFinished"), "nil");
}

TEST_F(WindowsTest, InGameMenuNewGameActivatesAnotherStartLevelAndQuitRunsFinishDemo)
{
    // Now the start level differs from the running one, so the new game can be told by the active
    // level's name and not just by a pending change.
    game->getGUI()->setStartLevel(ZRV_DT_String("levels:start.n2"));
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    click(child(menu, "layout/btn_new"));
    click(child(front(), "Layout/Ok"));
    EXPECT_STREQ(game->getActiveLevelName().Get(), "levels:start.n2");

    nGuiWindow* second = open<nGuiWindow>("zrvguimenuingame");
    click(child(second, "layout/btn_quit"));
    click(child(front(), "Layout/Ok"));
    EXPECT_EQ(luaGlobal("demoFinished"), "true");
}

TEST_F(WindowsTest, InGameMenuButtonsDoNothingWhileItCloses)
{
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    // Close only starts the fade-out. The menu and its buttons still exist and can send events, so
    // the menu has to ignore them itself, or a save list would open over a menu that is leaving.
    menu->Close();
    click(child(menu, "layout/btn_save"));
    EXPECT_EQ(front(), menu);
}

// Over a dead hero the menu keeps the game from being saved and offers to go
// on: a new game while there is no save, else the newest save.
TEST_F(WindowsTest, InGameMenuOverADeadHeroOffersANewGameOrTheNewestSave)
{
    auto* hero = static_cast<ZRV_GO_Actor*>(level->getHero());
    ASSERT_NE(hero, nullptr);
    // The hero has to be dead before the menu opens, since the question is already in front when
    // open returns. With no save present it must be the one about a new game.
    hero->die();
    ASSERT_EQ(game->getSavesNumber(), 0);

    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    nGuiWindow* box = front();
    ASSERT_NE(box, menu);
    EXPECT_FALSE(child(menu, "layout/btn_save")->IsEnabled());
    EXPECT_STREQ(child<nGuiTextLabel>(box, "Layout/TextLabel")->GetText(), "Localize: deadnew");
    click(child(box, "Layout/Ok"));
    EXPECT_TRUE(menu->IsCloseRequested());
    EXPECT_TRUE(level->isActive());
    EXPECT_TRUE(game->isLevelChangePending());  // the start level again
    // Lets the first menu and its box fade out. The level change stays pending because no game
    // frame runs, so the dead hero is still there for the second menu.
    guiFrames(10);

    // Slot -1 adds a new save instead of replacing one. From here on the menu has a save to offer,
    // so the question changes from "deadnew" to "deadload".
    game->saveGame(-1, ZRV_DT_String("Before the fight"));
    ZRV_DT_String saved, description;
    game->getSave(0, saved, description);
    menu = open<nGuiWindow>("zrvguimenuingame");
    box = front();
    EXPECT_STREQ(child<nGuiTextLabel>(box, "Layout/TextLabel")->GetText(), "Localize: deadload");
    click(child(box, "Layout/Cancel"));
    EXPECT_FALSE(menu->IsCloseRequested()) << "the menu stays for another choice";
    // The cancelled box may still be fading in front, so the test remembers whatever window is
    // there and checks that the click on the disabled button does not change it.
    nGuiWindow* before = front();
    click(child(menu, "layout/btn_save"));
    EXPECT_EQ(front(), before) << "no saving over a good save";
    menu->Close();
    guiFrames(10);

    // Opened again because the offer was cancelled above. This time it is accepted, and the active
    // level must become the save's own file.
    menu = open<nGuiWindow>("zrvguimenuingame");
    click(child(front(), "Layout/Ok"));
    EXPECT_STREQ(game->getActiveLevelName().Get(), saved.Get());
}

// The escape key goes down in every second input frame and is mapped to "back".
class WindowsBackTest : public WindowsTest
{
protected:
    void SetUp() override
    {
        // Each feed line starts with its frame number. Even frames press the key and odd ones
        // release it, since a key that stayed down would give a single "pressed" event.
        std::string feed;
        for (int frame = 0; frame < 400; frame++)
            feed += std::to_string(frame) + (frame % 2 ? " key escape up\n" : " key escape down\n");
        home.write("back.feed", feed);
        // The variable must be set before the base SetUp brings up the input, and TearDown removes
        // it again so that the following tests in the same process run without a feed.
        setenv("ZRV_INPUT", (home.path() + "/back.feed").c_str(), 1);
        WindowsTest::SetUp();
        // Replaces the function the base SetUp has defined, so it has to run after it. The menu
        // calls it on opening, which is what connects the escape key with "back" at that moment.
        ASSERT_TRUE(lua("function setMenuInGameInput()\n"
                        "  local input = lookup('/sys/servers/input')\n"
                        "  input:beginmap()\n"
                        "  input:map('keyb0:escape.pressed', 'back')\n"
                        "  input:endmap()\n"
                        "end\n"));
    }
    void TearDown() override
    {
        unsetenv("ZRV_INPUT");
        WindowsTest::TearDown();
    }
};

TEST_F(WindowsBackTest, BackLeavesTheMenuOnlyWhileNoWindowStandsInFront)
{
    nRef<nGuiWindow> menu(open<nGuiWindow>("zrvguimenuingame"));
    click(child(menu.get(), "layout/btn_quit"));
    // Twenty frames hold about ten key presses, so the menu would have had many chances to close
    // wrongly.
    guiFrames(20);
    EXPECT_FALSE(menu->IsCloseRequested()) << "the confirmation is in front";
    EXPECT_FALSE(level->isActive());
    click(child(front(), "Layout/Cancel"));
    guiFrames(20);
    // closing, or already gone after its fade-out
    EXPECT_TRUE(!menu.isvalid() || menu->IsCloseRequested());
    EXPECT_TRUE(level->isActive());
}

TEST_F(WindowsBackTest, BackClosesTheWindowInFrontOfTheMenus)
{
    for (const char* module : {"zrvguisettings", "zrvguicredits", "zrvguisaveload", "zrvguisavegameentry"}) {
        ASSERT_TRUE(lua("setMenuInGameInput()"));
        // Held by nRef because the window may be closed and even destroyed within the frames that
        // follow, so the check asks for validity first.
        nRef<nGuiWindow> window(open<nGuiWindow>(module));
        guiFrames(4);
        EXPECT_TRUE(!window.isvalid() || window->IsCloseRequested()) << module;
        // Lets the closed window finish its fade-out, so that the next module opens without an
        // older window around.
        guiFrames(20);
    }
    // the start menu's own input fires "back" as well
    ASSERT_TRUE(lua("setStartMenuInput()"));
    nRef<nGuiWindow> credits(open<nGuiWindow>("zrvguicredits"));
    guiFrames(4);
    EXPECT_TRUE(!credits.isvalid() || credits->IsCloseRequested());
}

// ------------------------------------------------------------ save and load

TEST_F(WindowsTest, SavingFromTheInGameMenuWritesAListedSaveAndReturnsToTheGame)
{
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    click(child(menu, "layout/btn_save"));
    auto* list = static_cast<ZRV_GUI_SaveLoad*>(front());
    ASSERT_TRUE(list->IsA("zrvguisaveload"));
    // While the list is in front, the button's highlight picture is its normal one, so the menu
    // behind doesn't light up under the mouse.
    EXPECT_STREQ(child<nGuiTextButton>(menu, "layout/btn_new")->GetHighlightBrush(), "button2_n");
    // The list is read after one GUI frame; the tests that look at or use its rows run this frame
    // first.
    guiFrames(1);
    EXPECT_EQ(viewLines(child<nGuiTextView>(list, "Layout/TextView")), "New position|");

    // Nothing has been selected by hand, so the action takes the first row. In save mode that is
    // "New position", which the entry window receives as slot -1.
    click(child(list, "Layout/action"));
    auto* entry = static_cast<ZRV_GUI_SaveGameEntry*>(front());
    ASSERT_TRUE(entry->IsA("zrvguisavegameentry"));
    EXPECT_EQ(entry->getSlot(), -1);
    auto* text = child<nGuiTextEntry>(entry, "Layout/text_entry");
    EXPECT_STREQ(text->GetText(), "");
    EXPECT_STREQ(text->GetPlaceholder(), "New position");
    text->OnChar("Before the gate");
    EXPECT_STREQ(text->GetText(), "Before the gate") << "typing replaces the shown name";
    // One click runs the whole chain: the entry saves and closes, its answer closes the list, and
    // the list's answer makes the menu leave and the level go on.
    click(child(entry, "Layout/ok"));

    ASSERT_EQ(game->getSavesNumber(), 1);
    ZRV_DT_String file, description;
    game->getSave(0, file, description);
    EXPECT_STREQ(description.Get(), "Before the gate");
    EXPECT_TRUE(nFileServer2::Instance()->FileExists(file.Get()));
    EXPECT_TRUE(entry->IsCloseRequested());
    EXPECT_TRUE(list->IsCloseRequested());
    EXPECT_TRUE(menu->IsCloseRequested()) << "the list's answer makes the menu leave";
    EXPECT_TRUE(level->isActive());
}

TEST_F(WindowsTest, OverwritingASlotAsksFirstAndCancelKeepsTheEntryOpen)
{
    game->saveGame(-1, ZRV_DT_String("First"));
    auto* list = open<ZRV_GUI_SaveLoad>("zrvguisaveload");
    guiFrames(1);
    auto* view = child<nGuiTextView>(list, "Layout/TextView");
    EXPECT_EQ(viewLines(view), "New position|First|");
    // In save mode the rows are one ahead of the slots because "New position" comes first: row 1
    // is slot 0, as the entry confirms below.
    view->SetSelectionIndex(1);
    gui()->PutEvent(nGuiEvent(view, nGuiEvent::SelectionDblClicked));
    auto* entry = static_cast<ZRV_GUI_SaveGameEntry*>(front());
    EXPECT_EQ(entry->getSlot(), 0);
    auto* text = child<nGuiTextEntry>(entry, "Layout/text_entry");
    EXPECT_STREQ(text->GetText(), "First");
    // The cursor stands behind the last of the five letters of "First", ready for adding to the
    // old name.
    EXPECT_EQ(text->GetCursor(), 5);

    click(child(entry, "Layout/ok"));
    nGuiWindow* box = front();
    EXPECT_STREQ(child<nGuiTextLabel>(box, "Layout/TextLabel")->GetText(), "Localize: rewritepos");
    click(child(box, "Layout/Cancel"));
    // Cancelling the question must not lose the entry window, so that the player can change the
    // name and try again, as the next lines do.
    EXPECT_FALSE(entry->IsCloseRequested());

    text->SetText("Second");
    click(child(entry, "Layout/ok"));
    click(child(front(), "Layout/Ok"));
    ASSERT_EQ(game->getSavesNumber(), 1) << "the slot was replaced";
    ZRV_DT_String file, description;
    game->getSave(0, file, description);
    EXPECT_STREQ(description.Get(), "Second");
}

TEST_F(WindowsTest, LoadingOutsideAGameNeedsNoConfirmationAndActivatesTheSave)
{
    game->saveGame(-1, ZRV_DT_String("Saved"));
    ZRV_DT_String file, description;
    game->getSave(0, file, description);

    auto* list = open<ZRV_GUI_SaveLoad>("zrvguisaveload");
    // The first argument chooses loading, the second tells whether a game is running. With false
    // the load happens straight from the button, with true it asks first.
    list->setMode(true, false);
    EXPECT_STREQ(list->getTitle().Get(), "Localize: loadgame");
    EXPECT_STREQ(child<nGuiTextButton>(list, "Layout/action")->GetText(), "Localize: load");
    guiFrames(1);
    click(child(list, "Layout/action"));
    EXPECT_STREQ(game->getActiveLevelName().Get(), file.Get());
    EXPECT_TRUE(game->isLevelChangePending());
    EXPECT_EQ(recorder->count(nGuiEvent::DialogOk), 1);
    EXPECT_EQ(recorder->senders.back(), list);

    // a load is done once
    click(child(list, "Layout/action"));
    EXPECT_EQ(recorder->count(nGuiEvent::DialogOk), 1);
}

TEST_F(WindowsTest, LoadingInAGameAsksAndASaveOfTheActiveLevelRestartsIt)
{
    game->saveGame(-1, ZRV_DT_String("Here"));
    ZRV_DT_String file, description;
    game->getSave(0, file, description);
    // Makes the save itself the active level, so that loading it asks for a level that already has
    // the right name. It still has to be started afresh.
    game->activateLevel(file);

    auto* list = open<ZRV_GUI_SaveLoad>("zrvguisaveload");
    list->setMode(true, true);
    guiFrames(1);
    click(child(list, "Layout/action"));
    nGuiWindow* box = front();
    ASSERT_NE(box, list);
    click(child(list, "Layout/action"));
    EXPECT_EQ(front(), box) << "one confirmation at a time";
    click(child(box, "Layout/Ok"));
    EXPECT_TRUE(list->IsCloseRequested());
    EXPECT_STREQ(game->getActiveLevelName().Get(), file.Get());
    EXPECT_TRUE(game->isLevelChangePending());
}

TEST_F(WindowsTest, AnEmptyLoadListDoesNothingAndBackAnswersNothing)
{
    auto* list = open<ZRV_GUI_SaveLoad>("zrvguisaveload");
    // In load mode there is no "New position" row, so without saves the list is empty and the
    // action has nothing to work on.
    list->setMode(true, false);
    guiFrames(1);
    click(child(list, "Layout/action"));
    EXPECT_FALSE(list->IsCloseRequested());
    click(child(list, "Layout/back"));
    EXPECT_TRUE(list->IsCloseRequested());
    EXPECT_EQ(recorder->count(nGuiEvent::DialogOk), 0);
    EXPECT_EQ(recorder->count(nGuiEvent::DialogCancel), 0);
}

// ----------------------------------------------------------------- start menu

TEST_F(WindowsTest, StartMenuLoadLeavesAfterTheLoadAndQuitRunsFinishDemo)
{
    game->saveGame(-1, ZRV_DT_String("Saved"));
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenu");
    EXPECT_EQ(luaGlobal("userInput"), "start");
    EXPECT_STREQ(child<nGuiTextLabel>(menu, "layout/label_load")->GetText(), "Localize: loadgame");
    // the entries stack below the top picture along the right edge
    nGuiWidget* top = child(menu, "layout/top");
    nGuiWidget* first = child(menu, "layout/btn_new");
    // Both edges come from the brush sizes: menu_top is 56 pixels high, so the first entry begins
    // at 56 / 768, about 0.073.
    EXPECT_NEAR(first->GetRect().v0.y, top->GetRect().v1.y, 1e-5f);
    EXPECT_NEAR(first->GetRect().v1.x, 1.0f, 1e-5f);

    click(child(menu, "layout/btn_load"));
    auto* list = static_cast<ZRV_GUI_SaveLoad*>(front());
    ASSERT_TRUE(list->IsA("zrvguisaveload"));
    EXPECT_TRUE(list->isLoadMode());
    guiFrames(1);
    click(child(list, "Layout/action"));
    EXPECT_TRUE(menu->IsCloseRequested()) << "no confirmation outside a game";
    EXPECT_TRUE(game->isLevelChangePending());

    nGuiWindow* again = open<nGuiWindow>("zrvguimenu");
    click(child(again, "layout/btn_quit"));
    // Unlike the in-game menu, the start menu quits at once. There is no running game to lose, so
    // no box has to be answered here.
    EXPECT_TRUE(again->IsCloseRequested());
    EXPECT_EQ(luaGlobal("demoFinished"), "true");
}

// The mouse rests on "load" for the first 300 input frames, then on "settings".
class WindowsHoverTest : public WindowsTest
{
protected:
    void SetUp() override
    {
        std::string feed;
        for (int frame = 0; frame < 600; frame++)
            feed += std::to_string(frame) + (frame < 300 ? " move 0.785 0.2311\n" : " move 0.785 0.3366\n");
        home.write("hover.feed", feed);
        setenv("ZRV_INPUT", (home.path() + "/hover.feed").c_str(), 1);
        WindowsTest::SetUp();
    }
    void TearDown() override
    {
        unsetenv("ZRV_INPUT");
        WindowsTest::TearDown();
    }

    // Runs GUI frames until the menu's hovered label is that one; false when it never is.
    bool frameUntilHovered(ZRV_GUI_Menu* menu, nGuiWidget* label)
    {
        // Goes one frame at a time to stop right at the change. The limit of 600 is the length of
        // the feed, so a label that is never hovered ends the loop and not the test run.
        for (int i = 0; i < 600 && menu->getHoveredLabel() != label; i++)
            guiFrames(1);
        return menu->getHoveredLabel() == label;
    }
};

TEST_F(WindowsHoverTest, StartMenuLabelUnderTheMouseSlidesLeftAndBackWhenTheMouseMovesOn)
{
    // Has to be defined before the menu opens, since the menu calls it while building its layout.
    // The rectangle from 0.1, 0.8 to 0.3, 0.9 gives the size 0.2 x 0.1 checked below.
    ASSERT_TRUE(lua("function createMenuLogos()\n"
                    "  local logo = new('nguilabel', 'logo_company_1')\n"
                    "  logo:setrect(0.1, 0.8, 0.3, 0.9)\n"
                    "end\n"));
    auto* menu = open<ZRV_GUI_Menu>("zrvguimenu");
    nGuiWidget* logo = child(menu, "layout/logo_company_1");
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->GetMinSize().x, 0.2f, 1e-5f) << "the logo keeps the size the script gave it";
    EXPECT_NEAR(logo->GetMaxSize().y, 0.1f, 1e-5f);

    nGuiWidget* load = child(menu, "layout/label_load");
    nGuiWidget* settingsLabel = child(menu, "layout/label_settings");
    // Resting positions, taken before the first GUI frame, when no label is hovered yet. Later
    // checks measure the slide of 31 pixels from these.
    const float loadX = load->GetRect().v0.x;
    const float settingsX = settingsLabel->GetRect().v0.x;
    const float shift = 31.0f / 1024.0f;
    ASSERT_TRUE(frameUntilHovered(menu, load));
    EXPECT_NEAR(load->GetRect().v0.x, loadX - shift, 1e-5f);
    EXPECT_NEAR(settingsLabel->GetRect().v0.x, settingsX, 1e-6f);

    ASSERT_TRUE(frameUntilHovered(menu, settingsLabel));
    EXPECT_NEAR(load->GetRect().v0.x, loadX, 1e-5f) << "the old label slid back";
    EXPECT_NEAR(settingsLabel->GetRect().v0.x, settingsX - shift, 1e-5f);

    // behind the credits the menu is disabled; in front again it refreshes without sliding twice
    click(child(menu, "layout/btn_credits"));
    EXPECT_FALSE(menu->IsEnabled());
    click(child(front(), "Layout/back"));
    guiFrames(10);
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_EQ(menu->getHoveredLabel(), settingsLabel);
    // Exactly one shift from the resting place. If the refresh moved the label without first
    // putting it back, it would stand two shifts to the left.
    EXPECT_NEAR(settingsLabel->GetRect().v0.x, settingsX - shift, 1e-5f);
}

// ------------------------------------------------------------------- settings

TEST_F(WindowsTest, SettingsStepResolutionWithWrapAndOkSavesTheFile)
{
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    guiFrames(1);
    // the null display's four modes, with a second refresh rate of 1024 x 768 shown once
    EXPECT_EQ(window->getDisplayModes().size(), 4u);
    auto* label = child<nGuiTextLabel>(window, "Layout/tabbed_layout/page0/label_res_val");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText(), "1024 x 768");
    nGuiWidget* next = child(window, "Layout/tabbed_layout/page0/next_res");
    // Starts at 1024 x 768, next to last in the list: one step reaches 1280 x 1024, the second
    // wraps to the first mode, and one step back wraps the other way.
    click(next);
    EXPECT_STREQ(label->GetText(), "1280 x 1024");
    click(next);
    EXPECT_STREQ(label->GetText(), "640 x 480") << "past the last mode comes the first";
    click(child(window, "Layout/tabbed_layout/page0/prev_res"));
    EXPECT_STREQ(label->GetText(), "1280 x 1024");
    click(child(window, "Layout/tabbed_layout/page0/next_shadows"));
    // The setting changes with the click, before Ok is pressed. Ok then writes it to the file.
    EXPECT_FALSE(settings()->getShadows());
    EXPECT_STREQ(child<nGuiTextLabel>(window, "Layout/tabbed_layout/page0/label_shadows_val")->GetText(),
                 "Localize: shadowsoff");

    click(child(window, "Layout/ok"));
    EXPECT_TRUE(window->IsCloseRequested());
    // The setFonts script function runs when the display is opened anew, so its mark tells whether
    // that happened. The next test relies on the same mark staying unset.
    EXPECT_EQ(luaGlobal("fontsSet"), "true") << "the display reopened with the new mode";
    EXPECT_EQ(nGfxServer2::Instance()->GetDisplayMode().GetWidth(), 1280);
    std::string saved = settingsFile();
    EXPECT_NE(saved.find("'setdisplaysize', 1280, 1024"), std::string::npos) << saved;
    EXPECT_NE(saved.find("'setshadows', false"), std::string::npos) << saved;
}

TEST_F(WindowsTest, SettingsOkWithoutADisplayChangeDoesNotReopenIt)
{
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    click(child(window, "Layout/ok"));
    EXPECT_EQ(luaGlobal("fontsSet"), "nil");
}

TEST_F(WindowsTest, DisplayModesOfOneResolutionAreListedOnce)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* modes = ks->Lookup("/sys/share/display/adapter0/modes");
    ASSERT_NE(modes, nullptr);
    // Makes the new node the current one while the guard lives, so the two nenv objects with
    // relative names land below it. The result is a second 800 x 600 entry, and the window must
    // still list four modes.
    nCwdGuard guard(ks->New("nroot", (modes->GetFullName() + "/mode_again").Get()));
    static_cast<nEnv*>(ks->New("nenv", "width"))->SetI(800);
    static_cast<nEnv*>(ks->New("nenv", "height"))->SetI(600);
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    EXPECT_EQ(window->getDisplayModes().size(), 4u);
}

TEST_F(WindowsTest, VolumeSlidersApplyAtOnceAndCancelRestoresTheFile)
{
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    auto* music = child<nGuiHoriSliderGroup>(window, "Layout/tabbed_layout/page1/slider_music");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->GetValue(), 70.0f);
    auto* audio = static_cast<nAudioServer3*>(nKernelServer::Instance()->Lookup("/sys/servers/audio"));
    // The expected master volume is 0.5 plus half the setting, but zero is silence. Slider 1 is
    // 0.01, giving 0.5 + 0.005 = 0.505, and slider 100 gives 1. The 70 from the file gives 0.85,
    // as checked after the cancel.
    for (auto [value, master] : {std::pair{0.0f, 0.0f}, {1.0f, 0.505f}, {100.0f, 1.0f}}) {
        music->SetValue(value);
        // The test puts the event itself, as a slider moved by the player would, because the
        // window reacts to SliderChanged.
        gui()->PutEvent(nGuiEvent(music, nGuiEvent::SliderChanged));
        EXPECT_NEAR(audio->GetMasterVolume(1), master, 1e-5f) << value;
    }
    click(child(window, "Layout/cancel"));
    EXPECT_TRUE(window->IsCloseRequested());
    // Cancel must undo both sides: the stored setting and the volume that is already at work in
    // the audio server.
    EXPECT_NEAR(settings()->getVolume(1), 0.7f, 1e-5f);
    EXPECT_NEAR(audio->GetMasterVolume(1), 0.85f, 1e-5f);
}

TEST_F(WindowsTest, ResetLoadsTheTemplateAndKeepsTheWindowOpen)
{
    // Moves the effects volume away from the template's value first, so that the reset has
    // something visible to do. The slider shows it times 100, so 0.2 reads as 20.
    settings()->setVolume(0, 0.2f);
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    EXPECT_FLOAT_EQ(child<nGuiHoriSliderGroup>(window, "Layout/tabbed_layout/page1/slider_effects")->GetValue(), 20.0f);
    click(child(window, "Layout/reset"));
    EXPECT_FALSE(window->IsCloseRequested());
    EXPECT_NEAR(settings()->getVolume(0), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child<nGuiHoriSliderGroup>(window, "Layout/tabbed_layout/page1/slider_effects")->GetValue(), 100.0f);
}

TEST_F(WindowsTest, ControlsListOnlyLocalizedActionsAndACapturedKeyKeepsTheEvent)
{
    auto* window = open<ZRV_GUI_Settings>("zrvguisettings");
    auto* names = child<nGuiTextView>(window, "Layout/tabbed_layout/page2/names");
    auto* states = child<nGuiTextView>(window, "Layout/tabbed_layout/page2/states");
    // Only actions whose id has a text are listed, here "fly" and "menu". Key names go through the
    // texts too but may lack one: "escape" shows as "Esc", while f1 keeps its plain name.
    EXPECT_EQ(viewLines(names), "Fly|Menu|");
    EXPECT_EQ(viewLines(states), "f1|Esc|");

    states->SetSelectionIndex(1);
    gui()->PutEvent(nGuiEvent(states, nGuiEvent::SelectionDblClicked));
    auto* box = static_cast<ZRV_GUI_SetControlBox*>(front());
    ASSERT_TRUE(box->IsA("zrvguisetcontrolbox"));
    gui()->PutEvent(nGuiEvent(states, nGuiEvent::SelectionDblClicked));
    EXPECT_EQ(front(), box) << "one control box at a time";

    box->OnKeyDown(nKeyNames::GetKey("k"));
    // The box has taken the first key and is closing, yet can still get key events during its
    // fade-out. This second key must not overwrite the binding.
    box->OnKeyDown(nKeyNames::GetKey("j"));
    EXPECT_TRUE(box->IsCloseRequested());
    ZRV_DT_String action, binding;
    // Stops at the first "menu" entry, leaving its binding in the variable for the check after the
    // loop.
    for (int i = 0; i < settings()->getControlsNumber(); i++) {
        settings()->getControl(i, action, binding);
        if (action == "menu")
            break;
    }
    EXPECT_STREQ(binding.Get(), "keyb0:k.pressed") << "the first key only, with the old event";
    guiFrames(10);
    EXPECT_EQ(viewLines(states), "f1|k|") << "refilled once the box is gone";
}

TEST_F(WindowsTest, ControlBoxTakesMouseButtonsAndChangesOnlyTheFirstEntryOfAnAction)
{
    // A second binding for the same action, which has to survive. The box is given only the
    // action's name, so it must pick one entry to change.
    settings()->addControl(ZRV_DT_String("menu"), ZRV_DT_String("keyb0:m.down"));
    auto* box = open<ZRV_GUI_SetControlBox>("zrvguisetcontrolbox");
    box->setControl(ZRV_DT_String("menu"), ZRV_DT_String("pressed"));
    box->OnRButtonDown(vector2(0.5f, 0.4f));
    ZRV_DT_String action, binding;
    std::vector<std::string> menuBindings;
    for (int i = 0; i < settings()->getControlsNumber(); i++) {
        settings()->getControl(i, action, binding);
        if (action == "menu")
            menuBindings.push_back(binding.Get());
    }
    // The right button is btn1 of relmouse0, joined with the "pressed" passed to setControl. The
    // added entry keeps both its key and its own event.
    EXPECT_EQ(menuBindings, (std::vector<std::string>{"relmouse0:btn1.pressed", "keyb0:m.down"}));
}

// -------------------------------------------------------------------- credits

TEST_F(WindowsTest, CreditsStopAtTheFirstMissingNumberInColouredPairs)
{
    nGuiWindow* credits = open<nGuiWindow>("zrvguicredits");
    guiFrames(1);
    auto* view = child<nGuiTextView>(credits, "Layout/TextView");
    // An empty line stands before each pair: 0 and 1, 2 and 3, then 4 alone. Credit 6 has a text
    // but is not reached, because the search ends at the missing 5.
    EXPECT_EQ(viewLines(view), "|Credit 0|Credit 1||Credit 2|Credit 3||Credit 4|");
    click(child(credits, "Layout/back"));
    EXPECT_TRUE(credits->IsCloseRequested());
}

// ---------------------------------------------------------- missing settings

TEST_F(WindowsTest, WithoutSettingsTheMenusOpenNoSettingsWindow)
{
    // Deleted before the menu opens, so opening the menu must also cope with getSettings returning
    // null, not just the options button.
    ASSERT_TRUE(lua("delete('/run/settings')"));
    ASSERT_EQ(settings(), nullptr);
    nGuiWindow* menu = open<nGuiWindow>("zrvguimenuingame");
    click(child(menu, "layout/btn_options"));
    EXPECT_FALSE(front()->IsA("zrvguisettings"));
    click(child(menu, "layout/btn_credits"));
    click(child(front(), "Layout/back"));
    guiFrames(10);
    EXPECT_EQ(front(), menu);
}

TEST_F(WindowsTest, AClientWindowWithoutASkinStops)
{
    gui()->SetSkin(nullptr);
    // The call runs in a child process, so the exit ends that process and not the test run. The
    // exit code must be 1 and the error output must mention ptr_skin.
    EXPECT_EXIT(gui()->NewWindow("zrvguicredits", true), ::testing::ExitedWithCode(1), "ptr_skin");
}

// ----------------------------------------------------------------- looks

// Opens a real OpenGL window: run under Xvfb; without a display it skips.
TEST_F(WindowsTest, ScreenshotShowsTheInGameMenuInTheMiddleOfTheScreen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    nKernelServer* ks = nKernelServer::Instance();
    nGfxServer2::Instance()->CloseDisplay();
    // The display server of the fixture must be gone before a new one is created at the same path.
    nGfxServer2::Instance()->Release();
    const std::string shot = home.path() + "/menu.png";
    // Both variables must be set before the new server is created and its display opened. They are
    // put back right afterwards, ahead of the possible skip, so later tests get the null display
    // again whatever happens here.
    setenv("ZRV_VIDEO", "gl", 1);
    setenv("ZRV_SCREENSHOT", shot.c_str(), 1);
    auto* gfx = static_cast<nGfxServer2*>(ks->New("ngfxserver2", "/sys/servers/gfx"));
    const bool opened = gfx->OpenDisplay();
    setenv("ZRV_VIDEO", "null", 1);
    unsetenv("ZRV_SCREENSHOT");
    if (!opened)
        GTEST_SKIP() << "can't open an OpenGL window on this display";
    // textures and fonts of the new display
    makeSkin("/sys/share/skins/windows_gl");

    open<nGuiWindow>("zrvguimenuingame");
    // Three rounds of four GUI frames are 0.6 seconds of GUI time, so the pictures show the menu
    // after its fade-in has had time to run.
    for (int frame = 0; frame < 3; frame++) {
        guiFrames(4);
        ASSERT_TRUE(gfx->Trigger());
        ASSERT_TRUE(gfx->BeginScene(vector4(0, 0, 0, 1)));
        gui()->Render();
        gfx->EndScene();
        gfx->PresentScene();
    }
    // The picture file is read only after the display has been closed.
    gfx->CloseDisplay();

    std::string data, error;
    nImage image;
    ASSERT_TRUE(nFileServer2::Instance()->ReadFile(shot.c_str(), data)) << "no screenshot";
    ASSERT_TRUE(nImageReader::Decode(data, image, error)) << error;
    // Takes a point as fractions of the picture, so the real window size doesn't matter. The
    // cleared scene is black with a sum of 0, while the skin's darkest pixel has 174, so 60
    // separates them with room for blending.
    auto lit = [&](float fx, float fy) {
        const uint8_t* p = image.Pixel(int(fx * image.GetWidth()), int(fy * image.GetHeight()));
        return p[0] + p[1] + p[2] > 60;
    };
    // The background of 200 x 220 pixels, centred on 1024 x 768, covers x from 0.40 to 0.60 and y
    // from 0.36 to 0.64. The first two points lie inside it, the last two outside.
    EXPECT_TRUE(lit(0.5f, 0.5f)) << "the menu's background stands in the middle";
    EXPECT_TRUE(lit(0.42f, 0.4f)) << "its first button";
    EXPECT_FALSE(lit(0.2f, 0.5f)) << "left of the menu the scene is cleared";
    EXPECT_FALSE(lit(0.5f, 0.2f)) << "above the menu too";
}
