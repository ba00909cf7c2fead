// The GUI root: window requests and the GUI state, the load screen, the
// lists; the heads-up display and the gadget counters over a hero record.
#include "level_fixture.h"
#include "ZRV_GUI_Gadgets.h"
#include "ZRV_GUI_HeadsUpDisplay.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_RPG_Agent.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cmath>
#include <limits>

namespace {

// A game object that answers the hero's type code, standing in for the hero.
class StandInHero : public ZRV_GO_GameObject
{
public:
    int getType() const override { return HERO; }
};

bool standinhero_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("StandInHero");
    cl->SetInstanceSize(sizeof(StandInHero));
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// Builds a small SpreadsheetML workbook in memory, one Row per inner vector, with the column
// headings expected in the first row. Cell text goes in unescaped, so a value with "<" or "&"
// would break the XML.
std::string workbook(const std::vector<std::vector<std::string>>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n <Worksheet ss:Name=\"list\"><Table>\n";
    for (const auto& row : rows) {
        xml += "  <Row>";
        // An empty string becomes a Cell without Data, which still takes up its column. {"monk",
        // "b", ""} therefore gives two filled cells and a blank third one, and later cells stay
        // under their headings.
        for (const std::string& cell : row)
            xml += cell.empty() ? "<Cell/>" : "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        xml += "</Row>\n";
    }
    return xml + " </Table></Worksheet>\n</Workbook>\n";
}

}  // namespace

// Fixture for the GUI root of a running level. A test usually calls addHero first, requests
// windows through restoreState, and then lets guiFrames carry the requests out, as windows open
// during a frame and not in the request itself.
class GuiRootTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The cast is unchecked, so the two assertions below confirm the pointer and its class
        // before a test body uses it.
        gui = static_cast<ZRV_GUI_Zorvan*>(game->getGUI());
        ASSERT_NE(gui, nullptr);
        ASSERT_TRUE(gui->IsA("zrvguizorvan"));
        // the demo's own hero stays out of the way
        gui->setHeroName("standin");
        gui->setCameraName("camera");
    }
    void TearDown() override
    {
        if (hero.isvalid()) {
            hero->setAgent(ZRV_GO_GameObject::ROLE, nullptr);
            hero->Release();
        }
        LevelTest::TearDown();
    }

    // "standin": a stand-in hero carrying the role agent of a plain object
    // with the hero's role.
    RPG_Zorvan* addHero()
    {
        nKernelServer* ks = nKernelServer::Instance();
        // The class stays registered with the kernel server, so the lookup keeps a second call
        // from adding the module again.
        if (!ks->FindClass("standinhero"))
            ks->AddModule("standinhero", standinhero_init, n_new_object<StandInHero>);
        // The role type "zorvan" is what makes the inner agent an RPG_Zorvan. The cast in the
        // return statement relies on it.
        writePrototype("record", "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'zorvan')\nsel('..')\n");
        ZRV_GO_GameObject* record = place("record", "record");
        {
            // The guard makes the scene node the current directory while the object is created, so
            // the relative name "standin" ends up below it, and the old directory comes back at
            // the end of the block.
            nCwdGuard guard(level->getSceneNode());
            hero = static_cast<ZRV_GO_GameObject*>(ks->NewNoFail("standinhero", "standin"));
        }
        // Both objects now refer to one role agent, so a change made through the returned record
        // is what the GUI sees when it looks at the hero.
        hero->setAgent(ZRV_GO_GameObject::ROLE, record->getRoleAgent());
        return static_cast<RPG_Zorvan*>(static_cast<ZRV_RPG_Agent*>(record->getRoleAgent())->getAgent());
    }

    // The GUI's part of main-loop frames.
    void guiFrames(int count)
    {
        // The GUI root acts first and the GUI server follows with a clock moved on by 0.02. The
        // time carries over between calls, so two frames from the start value of 100.0 end at
        // 100.04.
        for (int i = 0; i < count; i++) {
            gui->trigger();
            nGuiServer::Instance()->SetTime(time += 0.02);
            nGuiServer::Instance()->Trigger();
        }
    }

    // Opens the display through an empty state string, which requests the same window as "1". It
    // needs addHero beforehand, since the request stays pending without a hero. The expectations
    // do not end the test, so the pointer may come back null.
    ZRV_GUI_HeadsUpDisplay* openHUD()
    {
        gui->restoreState("");
        guiFrames(2);
        auto* hud = static_cast<ZRV_GUI_HeadsUpDisplay*>(gui->getWindow(ZRV_GUI_Zorvan::HUD));
        EXPECT_NE(hud, nullptr);
        EXPECT_TRUE(hud && hud->isCreated());
        return hud;
    }

    // Looks up a direct child by name with an unchecked cast, so the caller has to name the
    // widget's real class.
    template <class T> T* child(nRoot* parent, const char* name) { return static_cast<T*>(parent->Find(name)); }
    // Brushes belong to the skin and not to a window, so their rectangles and colours can be read
    // even after the display has closed.
    nGuiBrush* brush(const char* name) { return nGuiServer::Instance()->GetSkin()->FindBrush(name); }

    ZRV_GUI_Zorvan* gui = nullptr;
    // A reference that turns invalid once the object is released, which TearDown uses to tell
    // whether there is a hero to clean up.
    nRef<ZRV_GO_GameObject> hero;
    double time = 100.0;
};

TEST_F(GuiRootTest, StateStringsAcrossSwitchesAndSaves)
{
    // Only the row that is both saving and past the briefing gives "129"; the other three give an
    // empty string. The prefilled "junk" shows that storeState overwrites its argument even when
    // it has nothing to store.
    const struct { bool saving, passed; const char* state; } stores[] = {
        {false, true, ""}, {false, false, ""}, {true, true, "129"}, {true, false, ""}};
    for (const auto& c : stores) {
        gui->setSaving(c.saving);
        gui->setBriefingPassed(c.passed);
        ZRV_DT_String state = "junk";
        gui->storeState(state);
        EXPECT_STREQ(state.Get(), c.state) << c.saving << c.passed;
    }
    gui->setSaving(false);

    const struct { const char* state; int mask; bool passed; } restores[] = {{"", 1, false}, {"129", 129, true}, {"2", 2, false}};
    for (const auto& c : restores) {
        // The flag starts as the opposite of the expected value, so the check passes only if
        // restoreState really sets it in both directions.
        gui->setBriefingPassed(!c.passed);
        gui->restoreState(c.state);
        EXPECT_EQ(gui->getMask(), c.mask) << c.state;
        EXPECT_EQ(gui->isBriefingPassed(), c.passed) << c.state;
    }
}

TEST_F(GuiRootTest, LoadScreenRunsTheBarAndGivesBackTheRootWindow)
{
    nGuiServer* server = nGuiServer::Instance();
    nGuiWindow* main = server->GetRootWindow();
    auto* bar = static_cast<nGuiBar*>(nKernelServer::Instance()->Lookup("/gui/load/progress"));
    ASSERT_NE(bar, nullptr);

    // Zero steps are counted as one, which keeps the fill fraction defined: the bar starts at 0 of
    // 1.
    gui->beginProgress(0);
    EXPECT_EQ(gui->getProgressSteps(), 1u);
    EXPECT_EQ(server->GetRootWindow()->GetFullName(), nString("/gui/load"));
    EXPECT_FLOAT_EQ(bar->GetFillState(), 0.0f);
    gui->endProgress();
    // Ending fills the bar even though no step was reported, and the window that was root before
    // comes back.
    EXPECT_FLOAT_EQ(bar->GetFillState(), 1.0f);
    EXPECT_EQ(server->GetRootWindow(), main);
    EXPECT_FALSE(gui->isProgressRunning());

    gui->beginProgress(4);
    gui->stepProgress(1);
    EXPECT_FLOAT_EQ(bar->GetFillState(), 0.25f);
    // One step is already done, so ten more would make 11; the count stops at the 4 announced
    // steps.
    gui->stepProgress(10);
    EXPECT_EQ(gui->getProgressDone(), 4u);
    gui->endProgress();
    // Stepping is allowed only between beginProgress and endProgress. EXPECT_EXIT runs the call in
    // a child process, so the failed assertion does not end the test run.
    EXPECT_EXIT(gui->stepProgress(1), ::testing::ExitedWithCode(1), "NEBULA ASSERTION");
}

TEST_F(GuiRootTest, TheDisplayWaitsForItsHeroAndComesBackAfterHideAndShow)
{
    gui->restoreState("");
    guiFrames(3);
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    EXPECT_EQ(gui->getMask(), 1);  // pending until a hero of that name exists

    addHero();
    guiFrames(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    EXPECT_EQ(gui->getMask(), 0);
    EXPECT_EQ(gui->getHero(), hero.get());

    // Hiding closes the window but turns it back into a pending request, which is why the mask
    // returns to 1 and show needs one more frame before the window exists again.
    lua("lookup('/run/gui'):hide()");
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    EXPECT_EQ(gui->getMask(), 1);
    lua("lookup('/run/gui'):show()");
    guiFrames(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);

    gui->restoreState("256");
    guiFrames(2);
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    EXPECT_EQ(gui->getMask(), 256);  // closes everything every frame until replaced
}

TEST_F(GuiRootTest, ABriefingIsShownOnceUntilItIsMarkedNotPassed)
{
    addHero();
    gui->restoreState("1");
    guiFrames(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    lua("lookup('/run/gui'):showbriefing('b', 'bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    // The reference, unlike a plain pointer, shows later whether this window was released.
    nRef<nGuiWindow> first = gui->getBriefingWindow();
    ASSERT_TRUE(first.isvalid());
    // The briefing counts as passed as soon as it is shown. That flag makes the identical second
    // call below keep the first window.
    EXPECT_TRUE(gui->isBriefingPassed());
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);  // the briefing hides the display
    lua("lookup('/run/gui'):showbriefing('b', 'bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    EXPECT_EQ(gui->getBriefingWindow(), first.get());
    lua("lookup('/run/gui'):setbriefingpassed(false)");
    lua("lookup('/run/gui'):showbriefing('b', 'bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    EXPECT_NE(gui->getBriefingWindow(), nullptr);
    EXPECT_FALSE(first.isvalid());  // the first one was released
}

TEST_F(GuiRootTest, PowerBrushesFadeUntilThePowerIsAcquired)
{
    RPG_Zorvan* record = addHero();
    openHUD();
    // Brush names count from one and powers from zero, so "power_4" belongs to getPower(3). Level
    // 0 already counts as acquired and lifts the alpha from 0.3 to 1, while the neighbouring brush
    // stays faded.
    EXPECT_FLOAT_EQ(brush("power_4")->GetColor().w, 0.3f);
    record->getPower(3)->setLevel(0);
    guiFrames(1);
    EXPECT_FLOAT_EQ(brush("power_4")->GetColor().w, 1.0f);
    EXPECT_FLOAT_EQ(brush("power_5")->GetColor().w, 0.3f);
}

TEST_F(GuiRootTest, RatiosStayInsideTheBar)
{
    // NaN compares false with everything, so a plain clamp could let it through. The table expects
    // 0 for NaN on either side and for a zero divisor, including 0/0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float value, divisor, ratio; } cases[] = {
        {50, 100, 0.5f}, {150, 100, 1.0f}, {-5, 100, 0.0f}, {5, 0, 0.0f}, {0, 0, 0.0f}, {nan, 10, 0.0f}, {5, nan, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZRV_GUI_HeadsUpDisplay::ratio(c.value, c.divisor), c.ratio) << c.value << "/" << c.divisor;
}

TEST_F(GuiRootTest, TheDisplayDrawsWhatTheRecordChanged)
{
    RPG_Zorvan* record = addHero();
    record->setMaxHealth(100);
    record->setHealth(50);
    record->setAmmo(2, 17);
    // The 8 set here is the divisor of both capsule brushes: 4 capsules fill 4/8 = 0.5 and the 2
    // set at index 0 fill 2/8 = 0.25.
    record->setCapsuleHolders(3, 8);
    record->setCapsuleHolders(0, 2);
    record->setCapsules(4);
    ZRV_GUI_HeadsUpDisplay* hud = openHUD();
    ASSERT_NE(hud, nullptr);
    // A full brush covers 96 of 256 texture units, or 0.375. At 50 of 100 health it shrinks to
    // 0.1875, and the widget shrinks with it to 48 of 768 screen units, so the picture is cut and
    // not squeezed.
    const float healthFull = 96.0f / 256.0f;
    EXPECT_NEAR(brush("zorvan")->GetUvRect().height(), 0.5f * healthFull, 1e-5f);
    EXPECT_NEAR(child<nGuiWidget>(hud, "zorvan")->GetRect().height(), 48.0f / 768.0f, 1e-5f);
    EXPECT_NEAR(brush("capsules")->GetUvRect().height(), 0.5f * healthFull, 1e-5f);
    EXPECT_NEAR(brush("capsules_holders")->GetUvRect().height(), 0.25f * healthFull, 1e-5f);
    EXPECT_STREQ(child<nGuiTextLabel>(hud, "ammo_mgl_text")->GetText(), "17");
    // Drawing takes the record's changed flag, so later frames depend on a new change to set it
    // again.
    EXPECT_FALSE(record->isChanged());

    // no maximum health, four items of which one has no brush, a running power, death
    record->setMaxHealth(0);
    record->setHealth(0);
    // The item without a brush keeps its slot: "uzi" goes to item_1, item_2 stays hidden and "sg"
    // goes to item_3, with no closing of the gap.
    for (const char* item : {"uzi", "nothing", "sg", "rpg"})
        record->addItem(item);
    // The duration is set for level 1, the level the power has, so a time of 2.5 out of 10 gives
    // the bar 0.25.
    record->getPower(2)->setLevel(1);
    record->getPower(2)->setDuration(1, 10.0);
    record->getPower(2)->setTime(2.5);
    guiFrames(1);
    EXPECT_FLOAT_EQ(brush("zorvan")->GetUvRect().height(), 0.0f);
    EXPECT_FALSE(child<nGuiWidget>(hud, "cross")->IsShown());
    EXPECT_STREQ(child<nGuiWidget>(hud, "item_1")->GetDefaultBrush(), "item_uzi");
    EXPECT_FALSE(child<nGuiWidget>(hud, "item_2")->IsShown());  // left as "createHUD" made it
    EXPECT_STREQ(child<nGuiWidget>(hud, "item_3")->GetDefaultBrush(), "item_sg");
    auto* bar = child<nGuiBar>(hud, "power_progress_3");
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetFillMode(), nGuiBar::RightToLeft);
    EXPECT_FLOAT_EQ(bar->GetFillState(), 0.25f);
    EXPECT_FALSE(child<nGuiWidget>(hud, "power_progress_4")->IsShown());

    // the shared brushes are whole again once the display is gone
    gui->hideHUD();
    // The health brush had been cut to zero height. As the skin shares it, closing the display has
    // to restore the full 0.375, or the next user would start from the cut rectangle.
    EXPECT_NEAR(brush("zorvan")->GetUvRect().height(), healthFull, 1e-5f);
    EXPECT_NEAR(brush("capsules_holders")->GetUvRect().height(), healthFull, 1e-5f);
}

// The display after a briefing (or any hide) draws the record although the
// first display already took its changed flag.
TEST_F(GuiRootTest, ANewDisplayDrawsTheRecordItFindsUnchanged)
{
    RPG_Zorvan* record = addHero();
    record->setMaxHealth(100);
    record->setHealth(50);
    ASSERT_NE(openHUD(), nullptr);
    ASSERT_FALSE(record->isChanged());
    gui->hideHUD();
    ZRV_GUI_HeadsUpDisplay* hud = openHUD();
    ASSERT_NE(hud, nullptr);
    // Closing put the brush back to 0.375, so finding 0.1875 here proves that the second display
    // drew by itself, without a changed flag to prompt it.
    EXPECT_NEAR(brush("zorvan")->GetUvRect().height(), 0.5f * 96.0f / 256.0f, 1e-5f);
}

TEST_F(GuiRootTest, MissingChildrenAreReleasedAndTriedAgain)
{
    addHero();
    // The replacement script function makes a single child, so the display finds the others
    // missing. The real one is kept under another name for the second attempt.
    lua("realCreateHUD = createHUD; createHUD = function() new('nguilabel', 'zorvan') end");
    gui->restoreState("");
    guiFrames(2);
    auto* hud = static_cast<ZRV_GUI_HeadsUpDisplay*>(gui->getWindow(ZRV_GUI_Zorvan::HUD));
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->isCreated());
    // The incomplete set is removed as a whole, so the next attempt can create "zorvan" without
    // meeting an old child of that name.
    EXPECT_EQ(hud->GetHead(), nullptr);
    EXPECT_NE(home.read("zorvan.log").find("ZRV_GUI_HeadsUpDisplay: Couldn't create heads up display!\n"), std::string::npos);
    lua("createHUD = realCreateHUD");
    // No new request is made: the open window tries again in its own frame.
    guiFrames(1);
    EXPECT_TRUE(hud->isCreated());
}

TEST_F(GuiRootTest, GadgetCountersFollowTheHeroOrKeepTheirValues)
{
    RPG_Zorvan* record = addHero();
    openHUD();
    nGuiWindow* window = gui->getWindow(ZRV_GUI_Zorvan::HUD);
    ZRV_GUI_Gadgets* following;
    ZRV_GUI_Gadgets* price;
    {
        // With the display as current directory, both counters are created as its children.
        nCwdGuard guard(window);
        following = static_cast<ZRV_GUI_Gadgets*>(nKernelServer::Instance()->NewNoFail("zrvguigadgets", "gadgets"));
        price = static_cast<ZRV_GUI_Gadgets*>(nKernelServer::Instance()->NewNoFail("zrvguigadgets", "price"));
    }
    price->setFollowHero(false);
    // Indices 0, 1 and 2 feed the trash, common and rare counters in that order.
    record->setGadgets(0, 3);
    record->setGadgets(2, 9);
    guiFrames(1);
    EXPECT_STREQ(child<nGuiTextLabel>(following, "num_trash")->GetText(), "3");
    EXPECT_STREQ(child<nGuiTextLabel>(following, "num_rare")->GetText(), "9");
    EXPECT_NEAR(child<nGuiWidget>(following, "ico_rare")->GetRect().v0.x, 135.0f / 1024.0f, 1e-6f);
    // The detached counter holds its own 2 for common, while the record's new 5 reaches only the
    // one that follows the hero.
    price->setValues(1, 2, 4);
    record->setGadgets(1, 5);
    guiFrames(1);
    EXPECT_STREQ(child<nGuiTextLabel>(following, "num_common")->GetText(), "5");
    EXPECT_STREQ(child<nGuiTextLabel>(price, "num_common")->GetText(), "2");
}

TEST_F(GuiRootTest, ListsKeepWhatTheyReadBeforeAFault)
{
    // The repeated "monk" row is reported and dropped, so the first row's brush and colour remain.
    home.write("system/gui/actors.xml",
               workbook({{"ID", "Brush", "Color"}, {"monk", "image_monk", "1 0.5 0 1"}, {"monk", "other", "0 0 0 0"}}));
    home.write("system/gui/items.xml", workbook({{"ID", "Brush", "BrushOff"}, {"monk", "b", ""}, {"key", "k", "k_off"}}));
    gui->setActorsFile("system:gui/actors.xml");
    gui->setItemsFile("system:gui/items.xml");
    // A file that cannot be opened is logged and leaves the items read by the previous call in
    // place.
    gui->setItemsFile("system:gui/missing.xml");
    EXPECT_STREQ(gui->getActorEntry("monk").brush.Get(), "image_monk");
    EXPECT_FLOAT_EQ(gui->getActorEntry("monk").color.y, 0.5f);
    EXPECT_STREQ(gui->getItemEntry("monk").brush.Get(), "b");  // an item ID may equal an actor ID
    EXPECT_STREQ(gui->getItemEntry("monk").brushOff.Get(), "");
    EXPECT_STREQ(gui->getItemEntry("key").brushOff.Get(), "k_off");
    // The sheet has no column for this field, and the entry then holds an empty string, as does
    // the whole entry of an unknown ID.
    EXPECT_STREQ(gui->getItemEntry("key").brushHL.Get(), "");
    EXPECT_STREQ(gui->getItemEntry("unknown").brush.Get(), "");
    const std::string log = home.read("zorvan.log");
    EXPECT_NE(log.find("Actor 'monk' is not unique!\n"), std::string::npos);
    EXPECT_NE(log.find("ZRV_GUI_Zorvan: Can't open items file 'system:gui/missing.xml'!\n"), std::string::npos);
}
