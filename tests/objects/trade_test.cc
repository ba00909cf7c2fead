// Talking and trading in the demo's Yard: the hero's "act", the dialogue
// window with its sentences, the shop with its icons and purchases, the
// statistics widget and window, and the briefing that holds the level.
#include "level_fixture.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUI_Briefing.h"
#include "ZRV_GUI_Dialog.h"
#include "ZRV_GUI_Item.h"
#include "ZRV_GUI_Shopping.h"
#include "ZRV_GUI_Statistics.h"
#include "ZRV_GUI_StatisticsWindow.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_TXT_Server.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "ZRV_Settings.h"
#include "ZRV_ZorvanHand.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cstdlib>
#include <vector>

namespace {

// A table as rows of cells; the first row holds the column titles.
typedef std::vector<std::vector<std::string>> Rows;

std::string workbook(const std::vector<std::pair<std::string, Rows>>& sheets)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const auto& sheet : sheets) {
        xml += " <Worksheet ss:Name=\"" + sheet.first + "\"><Table>\n";
        for (const auto& row : sheet.second) {
            xml += "  <Row>";
            for (const std::string& cell : row)
                xml += cell.empty() ? "<Cell/>" : "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
            xml += "</Row>\n";
        }
        xml += " </Table></Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}

std::string roleBlock(const std::string& type, const std::string& id)
{
    // Script text for a role block with its type and table ID. The closing sel('..') goes back to
    // the parent, so another block can be appended. Both strings are pasted between single quotes
    // and must not contain one.
    return "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', '" + type +
           "')\ncall('setparamstring', 'prototype', '" + id + "')\nsel('..')\n";
}

}  // namespace

// Fixture for the hero, the GUI and the RPG tables. SetUp() loads small tables of its own, gives
// the hero a record to spend from and leaves the in-game display open. Tests then fire input
// states with press() or fire() and advance everything together with run().
class TradeTest : public LevelTest
{
protected:
    void SetUp() override
    {
        // "q" is held from the first frame; mapping it to a state fires that state
        home.write("feed.txt", "0 key q down\n");
        // Feed and variable are set before the base fixture starts the level, so that the key is
        // already held in the first frame.
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        LevelTest::SetUp();
        server = ZRV_RPG_Server::getInstance();
        text = ZRV_TXT_Server::getInstance();
        gui = static_cast<ZRV_GUI_Zorvan*>(game->getGUI());
        // Two merchants: "monk" has a dialogue and "trader" has none, which decides whether "act"
        // starts a talk or opens the shop directly.
        table("actors",
              {{"ID", "Dialog", "Merchant", "Clan", "Health"}, {"monk", "test_talk", "true", "1", "100"},
               {"trader", "", "true", "1", "100"}},
              &ZRV_RPG_Server::setActorsFile);
        // Prices are counts of trash, common and rare gadgets. "both" is also an upgrade ID
        // further down with another price, so a test can tell which table is asked first.
        table("guns", {{"ID", "Prototype", "Type", "Price", "Ammo", "Attack"}, {"pistol", "", "uzi", "4 1 0", "12", "5"},
                       {"both", "", "uzi", "1 0 0", "12", "5"},
                       {"carbine", "prototypes:carbine.n2", "uzi", "1 0 0", "12", "5"}},
              &ZRV_RPG_Server::setGunsFile);
        table("powerups",
              {{"ID", "Type", "Prototype", "Subtype", "Price", "Amount"}, {"ammo_uzi", "ammo", "", "uzi", "1 0 0", "30"},
               {"medikit", "medikit", "", "rare", "0 0 2", "40"}},
              &ZRV_RPG_Server::setPowerUpsFile);
        // shield_3 costs nothing, so when the shop refuses it the reason must be its level and not
        // the price.
        table("upgrades",
              {{"ID", "Type", "Price", "Level"}, {"shield_1", "Shield", "2 1 0", "1"}, {"shield_3", "Shield", "0 0 0", "3"},
               {"energy_2", "Energy", "0 0 0", "2"}, {"both", "Aiming", "9 9 9", "1"}},
              &ZRV_RPG_Server::setUpgradesFile);
        table("explosions", {{"ID", "Radius", "Attack"}, {"blast_1", "3.7", "45"}}, &ZRV_RPG_Server::setExplosionsFile);
        // With no time per letter, a sentence with value 0 takes no time, and whole dialogues pass
        // within a few frames.
        text->setLetterDelay(0.0);
        // Gives the pistol a normal brush and one for when it can't be paid; the shop test checks
        // the second by name.
        home.write("system/gui/trade_items.xml",
                   workbook({{"items",
                              {{"ID", "Brush", "BrushOff"}, {"pistol", "icon_gun", "icon_gun_off"}}}}));
        gui->setItemsFile("system:gui/trade_items.xml");
        ZRV_GO_GameObject* object = level->findGameObject("zorvan");
        ASSERT_TRUE(object && object->IsA("zrvgohero"));
        hero = static_cast<ZRV_GO_Hero*>(object);
        // the Yard's hero has no role block: it borrows the agent of a record at its feet
        writePrototype("record", roleBlock("zorvan", "zorvan"));
        ZRV_GO_GameObject* holder = place("record", "record");
        holder->setTranslation(hero->getPosition());
        // The agents don't follow setTranslation() by themselves here, so the new position is
        // pushed to them before the role agent is lent to the hero.
        holder->pushTransformToAgents();
        hero->setAgent(ZRV_GO_GameObject::ROLE, holder->getRoleAgent());
        // Read after the agent is set, since the hero's record comes from the borrowed role.
        record = hero->getRpgRecord();
        ASSERT_NE(record, nullptr);
        // An empty state brings up the in-game display; the two frames let it be built before a
        // test begins.
        gui->restoreState("");
        run(2);
    }
    void TearDown() override
    {
        // The agent belongs to the record object, so the hero gives it back before the base
        // fixture takes the level down. The hero is null when SetUp() stopped early.
        if (hero)
            hero->setAgent(ZRV_GO_GameObject::ROLE, nullptr);
        LevelTest::TearDown();
        // Cleared so that the feed of this home doesn't reach tests that run later in the same
        // process.
        unsetenv("ZRV_INPUT");
    }

    void table(const std::string& name, const Rows& rows, void (ZRV_RPG_Server::*set)(const ZRV_DT_String&))
    {
        // Sheet and file share the table's name. The setter is passed as a member pointer, so one
        // helper serves each of the five tables.
        home.write("tables/" + name + ".xml", workbook({{name, rows}}));
        (server->*set)(ZRV_DT_String(("home:tables/" + name + ".xml").c_str()));
    }

    // Fires these input states from the next frame on; none stops them.
    void press(const std::vector<std::string>& states)
    {
        // Maps the held key's "down" to each state in one new mapping. An empty list makes an
        // empty mapping, which is how fire() and the tests end a state.
        std::string map = "local input = lookup('/sys/servers/input') input:beginmap() ";
        for (const std::string& state : states)
            map += "input:map('keyb0:q.down', '" + state + "') ";
        ASSERT_TRUE(lua(map + "input:endmap()"));
    }
    // Main-loop frames: input, text server, GUI root, GUI server, level.
    void run(int count)
    {
        for (int i = 0; i < count; i++) {
            time += 0.02;
            // The fixed step, the text server and the level must all get the same 0.02 s, so 50
            // frames are one second for dialogues and level alike.
            nTimeServer::Instance()->SetFixedStep(0.02);
            nTimeServer::Instance()->Trigger();
            nInputServer::Instance()->Trigger(time);
            text->update(0.02);
            gui->trigger();
            nGuiServer::Instance()->SetTime(time);
            nGuiServer::Instance()->Trigger();
            level->trigger(time, 0.02, ++frameNumber);
            // Events are dropped at the end, after the GUI and the level have had their chance to
            // see them, so a state doesn't carry over into the next frame.
            nInputServer::Instance()->FlushEvents();
        }
    }
    // One frame with the states fired, then none.
    void fire(const std::vector<std::string>& states)
    {
        press(states);
        run(1);
        press({});
    }

    // "monk" with the monk's role where the hero stands.
    ZRV_GO_GameObject* placeCharacter(const char* name, const char* id)
    {
        writePrototype(name, roleBlock("character", id));
        ZRV_GO_GameObject* character = place(name, name);
        // One unit beside the hero, near enough for "act" to find the character.
        character->setTranslation(hero->getPosition() + vector3(1.0f, 0.0f, 0.0f));
        character->pushTransformToAgents();
        return character;
    }
    void dialogs(const Rows& rows)
    {
        // The sheet name has to equal the Dialog cell of "monk" in the actors table, because that
        // is how the character finds its dialogue.
        home.write("system/text/talk_test.xml", workbook({{"test_talk", rows}}));
        text->addDialogFile("system:text/talk_test.xml");
    }
    void stock(const std::vector<std::pair<std::string, int>>& pieces)
    {
        // Shop entries are numbered in the order they are added, and the tests use these numbers
        // for getShopIndex() and getShopItem().
        for (const auto& piece : pieces)
            level->getRPGSpace()->addShopItem(piece.first.c_str(), piece.second, piece.second, vector3());
    }
    ZRV_GUI_Shopping* openShop()
    {
        hero->setSpecialAction(ZRV_GO_Hero::S_SHOPPING, nullptr);
        // The special action is just a request; the window is there after the next frame.
        run(1);
        return static_cast<ZRV_GUI_Shopping*>(gui->getWindow(ZRV_GUI_Zorvan::SHOP));
    }
    // Drags the icon with the mouse button from its centre to a point.
    void drag(ZRV_GUI_Item* icon, const vector2& to)
    {
        // The rectangle is taken before the first event, as the icon moves with the mouse.
        // Pressing at the centre makes the centre land on the target point.
        nRectangle r = icon->GetScreenRect();
        vector2 from((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f);
        icon->OnButtonDown(from);
        icon->OnMouseMoved(to);
        icon->OnButtonUp(to);
    }
    // The level's spaces skip their work while it is frozen.
    bool frozen() const { return !level->getRPGSpace()->isActive(); }
    std::string hover(ZRV_GUI_Statistics* stats, int box)
    {
        // The boxes are 28 pixels apart from 14 down, on a screen 768 high. Box 3 is hit at 14 +
        // 84 + 10 = 108 pixels, about 0.14.
        stats->OnMouseMoved(vector2(0.2f, (14.0f + 28.0f * box + 10.0f) / 768.0f));
        auto* desc = static_cast<nGuiTextView*>(stats->Find("desc"));
        // Gives the first line of the description, or an empty string when the view has none.
        return desc->GetNumLines() ? desc->GetLine(0) : "";
    }

    ZRV_RPG_Server* server = nullptr;
    ZRV_TXT_Server* text = nullptr;
    ZRV_GUI_Zorvan* gui = nullptr;
    // Stays null until SetUp() has found the hero, and TearDown() relies on that.
    ZRV_GO_Hero* hero = nullptr;
    // The hero's gadgets, ammunition and powers, reached through the lent role agent, so it is
    // valid while that object exists.
    RPG_Zorvan* record = nullptr;
    // Running clock handed to the input server, the GUI server and the level; run() moves it on by
    // 0.02 a frame.
    double time = 50.0;
};

TEST_F(TradeTest, TheSixWindowClassesAreRegisteredUnderTheirSuperclasses)
{
    const struct { const char* module; const char* super; } classes[] = {
        {"zrvguidialog", "nguiwindow"}, {"zrvguibriefing", "nguiwindow"}, {"zrvguishopping", "nguiwindow"},
        {"zrvguistatistics", "nguiwidget"}, {"zrvguistatisticswindow", "nguiwindow"}, {"zrvguiitem", "nguilabel"}};
    for (const auto& c : classes) {
        nClass* cl = nKernelServer::Instance()->FindClass(c.module);
        ASSERT_NE(cl, nullptr) << c.module;
        EXPECT_STREQ(cl->GetSuperClass()->GetName(), c.super) << c.module;
    }
    EXPECT_TRUE(nKernelServer::Instance()->FindClass("zrvguistatistics")->FindCmdByName("addinfobox"));
}

TEST_F(TradeTest, IconsTakeTheFirstTablesPricesAndTheWholeSwing)
{
    // The icon stands alone without a shop window around it, so the test releases it itself at the
    // end.
    auto* icon = static_cast<ZRV_GUI_Item*>(nKernelServer::Instance()->New("zrvguiitem", "/test_icon"));
    // "both" must cost 1 0 0 as a gun, not 9 9 9 as an upgrade. An ID found in no table costs
    // nothing.
    const struct { const char* id; int trash, common, rare; } prices[] = {
        {"both", 1, 0, 0}, {"pistol", 4, 1, 0}, {"medikit", 0, 0, 2}, {"shield_1", 2, 1, 0}, {"nothing", 0, 0, 0}};
    for (const auto& p : prices) {
        icon->setItem(p.id);
        EXPECT_EQ(icon->getPriceTrash(), p.trash) << p.id;
        EXPECT_EQ(icon->getPriceCommon(), p.common) << p.id;
        EXPECT_EQ(icon->getPriceRare(), p.rare) << p.id;
    }
    icon->setItem("pistol");
    // Each change is cut towards zero before it is added, and the result stops at zero: 4 - 2 = 2,
    // 1 + 1 = 2, 0 - 5 = 0. Cutting the sum instead would give 1 for the first.
    icon->addPrices(-2.7f, 1.9f, -5.0f);
    EXPECT_EQ(icon->getPriceTrash(), 2);
    EXPECT_EQ(icon->getPriceCommon(), 2);
    EXPECT_EQ(icon->getPriceRare(), 0);
    icon->Release();
}

TEST_F(TradeTest, ADraggedIconKeepsItsCentreOnTheScreenAndAHiddenOneStaysPut)
{
    auto* icon = static_cast<ZRV_GUI_Item*>(nKernelServer::Instance()->New("zrvguiitem", "/test_icon"));
    icon->SetRect(nRectangle(0.1f, 0.5f, 0.2f, 0.6f));
    icon->OnButtonDown(vector2(0.15f, 0.55f));
    EXPECT_TRUE(icon->isDragging());
    // The pointer leaves the screen at the left, so the centre is held at x = 0 and the icon spans
    // -0.05 to 0.05. Down the screen it follows freely: centre 0.6, top edge 0.55.
    icon->OnMouseMoved(vector2(-0.5f, 0.6f));
    EXPECT_FLOAT_EQ(icon->GetRect().v0.x, -0.05f);
    EXPECT_FLOAT_EQ(icon->GetRect().v1.x, 0.05f);
    EXPECT_FLOAT_EQ(icon->GetRect().v0.y, 0.55f);
    icon->resetPosition();
    EXPECT_FALSE(icon->isDragging());
    EXPECT_FLOAT_EQ(icon->GetRect().v0.x, 0.1f);

    icon->Hide();
    icon->OnButtonDown(vector2(0.15f, 0.55f));
    EXPECT_FALSE(icon->isDragging());
    icon->Release();
}

TEST_F(TradeTest, StatisticsDescribeTheKindUnderTheMouseAtThisAndTheNextLevel)
{
    // The description cuts seconds to whole numbers, so 10.9 must read as 10s.
    record->getShieldPower()->setDuration(0, 10.9);
    record->getShieldPower()->setDuration(1, 12);
    record->setAttackBonusValue(0, 0.0f);
    // Bonuses are stored as fractions and shown in percent, so 0.1 reads as 10%.
    record->setAttackBonusValue(1, 0.1f);
    record->getPower(5)->setString(3, "blast_1");
    run(1);
    fire({"stats"});
    auto* window = static_cast<ZRV_GUI_StatisticsWindow*>(gui->getWindow(ZRV_GUI_Zorvan::STATISTICS));
    ASSERT_NE(window, nullptr);
    ZRV_GUI_Statistics* stats = window->getStatistics();
    // The widget builds its boxes a frame after its window opens, so hovering has to wait for it.
    run(1);
    ASSERT_TRUE(stats->isCreated());
    EXPECT_EQ(stats->getInfoBoxesNumber(), 11);

    // not acquired: only the next level, at level 0
    EXPECT_EQ(hover(stats, 3), "Shield: absorbs damage. Next level:  Duration (10s), Absorption (0). ");
    EXPECT_EQ(hover(stats, 9),
              "Aiming: more damage with every gun. Level:  Damage (0%). Next level:  Damage (10%). ");
    record->getShieldPower()->setLevel(3);
    // A point beside the boxes: the hovered box becomes -1 and the description is emptied before
    // the shield is looked at again.
    stats->OnMouseMoved(vector2(0.9f, 0.9f));
    EXPECT_EQ(stats->getHoveredBox(), -1);
    EXPECT_EQ(static_cast<nGuiTextView*>(stats->Find("desc"))->GetNumLines(), 0);
    // Level 3 is the highest, so the "Next level" part is missing. No duration was set for it,
    // hence 0s.
    EXPECT_EQ(hover(stats, 3), "Shield: absorbs damage. Level:  Duration (0s), Absorption (0).");

    // The level marks are refreshed by this call. Their names count boxes from 1, so box 3, the
    // shield, owns level_4_1 to level_4_3.
    stats->updateLevels();
    for (int level = 1; level <= 3; level++)
        EXPECT_TRUE(static_cast<nGuiWidget*>(stats->Find(nString::Printf("level_4_%d", level).Get()))->IsShown());
    EXPECT_FALSE(static_cast<nGuiWidget*>(stats->Find("level_5_1"))->IsShown());

    fire({"quit_stats"});
    EXPECT_TRUE(window->IsCloseRequested());
}

TEST_F(TradeTest, APreviewMarksTheLevelsAnUpgradeAdds)
{
    record->setEnergy(1);
    fire({"stats"});
    auto* window = static_cast<ZRV_GUI_StatisticsWindow*>(gui->getWindow(ZRV_GUI_Zorvan::STATISTICS));
    ASSERT_NE(window, nullptr);
    ZRV_GUI_Statistics* stats = window->getStatistics();
    run(1);
    auto marker = [&](int i) { return static_cast<nGuiWidget*>(stats->Find(nString::Printf("upgrade_%d", i).Get())); };
    // From energy 1 to 2 is the next step, so one enabled mark appears, lined up with the second
    // level mark of that row.
    stats->previewLevel(ZRV_GUI_Statistics::ENERGY, 2);
    EXPECT_TRUE(stats->isPreviewShown());
    EXPECT_TRUE(marker(2)->IsShown() && marker(2)->IsEnabled());
    EXPECT_FALSE(marker(1)->IsShown());
    EXPECT_FLOAT_EQ(marker(2)->GetRect().v0.x, static_cast<nGuiWidget*>(stats->Find("level_11_2"))->GetRect().v0.x);

    record->getShieldPower()->setLevel(1);
    // From level 1 to 3 two levels would be added. Both are marked, but disabled, because 3 is not
    // the next level.
    stats->previewLevel(3, 3);
    EXPECT_FALSE(marker(2)->IsEnabled());
    EXPECT_FALSE(marker(3)->IsEnabled());
    EXPECT_TRUE(marker(3)->IsShown());
    // The shield already has level 1, so there is nothing to add and the preview goes away.
    stats->previewLevel(3, 1);
    EXPECT_FALSE(stats->isPreviewShown());
    EXPECT_FALSE(marker(2)->IsShown());
}

TEST_F(TradeTest, TheShopLaysOutOneIconPerPieceUpToFortyAndMarksWhatTheHeroCannotPay)
{
    stock({{"ammo_uzi", 30}, {"medikit", 20}, {"shield_1", 5}});
    record->setGadgets(0, 1);
    ZRV_GUI_Shopping* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // 55 pieces are in stock and 40 fit: icons 0 to 29 are ammunition, 30 to 39 medikits, and the
    // shield gets no icon.
    ASSERT_EQ(shop->getIconsNumber(), 40);
    EXPECT_EQ(shop->getIcon(29)->getItem(), "ammo_uzi");
    EXPECT_EQ(shop->getIcon(30)->getItem(), "medikit");
    EXPECT_STREQ(shop->getIcon(39)->GetName(), "name40");
    // The shop index names the stock entry, not the icon, so icon 30 answers 1 for the medikits.
    EXPECT_EQ(shop->getIcon(30)->getShopIndex(), 1);
    nRectangle last = shop->getIcon(39)->GetRect();
    // Eight icons to a row, 56 pixels apart: 39 = 4 * 8 + 7, which is column 7 in row 4.
    EXPECT_FLOAT_EQ(last.v0.x, (367.0f + 56 * 7) / 1024.0f);
    EXPECT_FLOAT_EQ(last.v0.y, (15.0f + 56 * 4) / 768.0f);
    // medikits cost rare gadgets the hero lacks; ammunition one trash gadget it has
    EXPECT_STREQ(shop->getIcon(30)->GetDefaultBrush(), "icon_medikit_off");
    EXPECT_STREQ(shop->getIcon(0)->GetDefaultBrush(), "icon_ammo");
    EXPECT_TRUE(hero->getSpecialAction() == ZRV_GO_Hero::S_SHOPPING);

    fire({"quit"});
    EXPECT_TRUE(shop->IsCloseRequested());
    EXPECT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_NONE);
}

TEST_F(TradeTest, DroppingOnThePanelBuysWhatTheHeroCanPayAndUse)
{
    stock({{"shield_1", 1}, {"shield_3", 1}, {"ammo_uzi", 1}, {"both", 1}, {"pistol", 1}});
    // Exactly a trash and common purse that covers shield_1 (2 1 0) with one trash gadget to
    // spare. The ammunition and "both" cost 1 trash, so they are refused for other reasons than
    // money.
    record->setGadgets(0, 3);
    record->setGadgets(1, 1);
    record->setMaxAmmo(0, 50);
    record->setAmmo(0, 50);
    record->getShieldPower()->setLevel(0);
    ZRV_GUI_Shopping* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Points in screen fractions; a drop at the first buys, a drop at the second sends the icon
    // back to its place.
    const vector2 onPanel(0.2f, 0.3f), offPanel(0.6f, 0.7f);

    drag(shop->getIcon(0), offPanel);  // beside the panel
    EXPECT_EQ(record->getShieldPower()->getLevel(), 0);
    EXPECT_TRUE(shop->getIcon(0)->IsShown());
    EXPECT_FLOAT_EQ(shop->getIcon(0)->GetRect().v0.x, ZRV_GUI_Shopping::iconRect(0).v0.x);

    drag(shop->getIcon(1), onPanel);  // level 3 is not the next level
    drag(shop->getIcon(2), onPanel);  // ammunition is full
    drag(shop->getIcon(3), onPanel);  // a gun whose prototype does not load
    EXPECT_EQ(record->getShieldPower()->getLevel(), 0);
    // After three refused drops nothing has been paid.
    EXPECT_EQ(record->getGadgets(0), 3);

    drag(shop->getIcon(0), onPanel);
    EXPECT_EQ(record->getShieldPower()->getLevel(), 1);
    EXPECT_FALSE(shop->getIcon(0)->IsShown());
    // 3 - 2 trash and 1 - 1 common remain. The same drop also empties the stock entry, hides the
    // icon and refreshes the level marks of the shop's statistics.
    EXPECT_EQ(record->getGadgets(0), 1);
    EXPECT_EQ(record->getGadgets(1), 0);
    EXPECT_EQ(level->getRPGSpace()->getShopItem(0).stock, 0);
    EXPECT_TRUE(static_cast<nGuiWidget*>(shop->getStatistics()->Find("level_4_1"))->IsShown());
    // the pistol costs more than is left
    EXPECT_STREQ(shop->getIcon(4)->GetDefaultBrush(), "icon_gun_off");
}

// A bought gun goes into the first empty hand, which takes it up at once:
// the active hand aims with it.
TEST_F(TradeTest, ABoughtGunGoesIntoTheFirstEmptyHandWhichAimsWithIt)
{
    // The guns table points to this prototype, so it has to be written before the purchase loads
    // it.
    writePrototype("carbine", "new('zrvprmgun', 'gun')\nsel('gun')\ncall('setparamfloat', 'rate', 2)\nsel('..')\n");
    stock({{"carbine", 1}});
    record->setGadgets(0, 1);
    ZRV_ZorvanHand& lu = hero->getHand(ZRV_ZorvanHand::LU);
    ASSERT_EQ(lu.getHeldObject(), nullptr);
    // Activated while still empty, the hand keeps its aim off. The later change of aim therefore
    // comes from the gun that was bought.
    lu.activate();
    EXPECT_EQ(lu.getAimingState(), ZRV_ZorvanHand::AIM_OFF);
    ZRV_GUI_Shopping* shop = openShop();
    ASSERT_NE(shop, nullptr);

    drag(shop->getIcon(0), vector2(0.2f, 0.3f));
    ASSERT_NE(lu.getShootingGun(), nullptr);
    EXPECT_NE(lu.getAimingState(), ZRV_ZorvanHand::AIM_OFF);
    EXPECT_EQ(record->getGadgets(0), 0);
}

TEST_F(TradeTest, ActTalksToACharacterWithADialogueAndOpensAMerchantsShop)
{
    // Two spoken lines with value 0, so nothing holds the dialogue up. An upgrade's values are the
    // kind and the level it gives; the last row asks for the shop.
    dialogs({{"ID", "Text", "Value", "Action", "Actor"},
             {"x1", "Greetings.", "0", "speech", "monk"},
             {"x2", "", "Aiming;2", "upgrade", "monk"},
             {"x2b", "", "Shield;1", "upgrade", "monk"},
             {"x3", "Thanks.", "0", "speech", "Zorvan"},
             {"x4", "", "", "shopping", "monk"}});
    ZRV_GO_GameObject* monk = placeCharacter("talker", "monk");
    // With 10 set here, the shield gained in the dialogue becomes the selected power, which is
    // checked below as 3.
    hero->setSelectedPower(10);
    hero->handleDialogInput();  // nothing without "act"
    EXPECT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_NONE);
    press({"act"});
    // The input server is triggered alone, so the hero's handler can be called directly while
    // "act" is fired. The mapping is emptied before any full frame runs, so "act" doesn't fire a
    // second time.
    nInputServer::Instance()->Trigger(time);
    hero->handleDialogInput();
    press({});
    ASSERT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_TALKING);
    ZRV_TXT_Dialog* dialog = text->getPlayingDialog();
    EXPECT_EQ(dialog->getActorObject("Zorvan"), hero);
    // The actor is bound under its role ID "monk", not under "talker", the name of the object in
    // the level.
    EXPECT_EQ(dialog->getActorObject("monk"), monk);

    run(1);
    auto* window = static_cast<ZRV_GUI_Dialog*>(gui->getWindow(ZRV_GUI_Zorvan::DIALOG));
    ASSERT_NE(window, nullptr);
    run(10);
    // Only spoken sentences add lines; the two upgrades and the shopping row add none.
    ASSERT_EQ(window->getLinesNumber(), 2);
    EXPECT_EQ(window->getLine(0), text->getText("monk") + ": Greetings.");
    EXPECT_EQ(window->getLine(1), "Zorvan: Thanks.");
    auto* view = static_cast<nGuiTextView*>(window->Find("Layout")->Find("Text"));
    EXPECT_NEAR(view->GetRect().height(), 270.0f / 768.0f - 0.005f, 1e-4f);  // the whole text area
    EXPECT_EQ(view->GetFirstVisibleLine(), 0);  // both lines fit
    EXPECT_EQ(record->getAttackBonus(), 2);
    EXPECT_EQ(record->getShieldPower()->getLevel(), 1);
    EXPECT_EQ(hero->getSelectedPower(), 3);  // none was selected
    // The wish for the shop is kept in the window while it stays open, and "quit" then leads to
    // shopping instead of ending the special action.
    EXPECT_TRUE(window->isShoppingRequested());
    EXPECT_FALSE(text->isDialogPlaying());

    fire({"quit"});
    EXPECT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_SHOPPING);
    run(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::SHOP), nullptr);
}

TEST_F(TradeTest, AMerchantWithoutDialogueOpensTheShopAtOnce)
{
    placeCharacter("trader", "trader");
    press({"act"});
    nInputServer::Instance()->Trigger(time);
    hero->handleDialogInput();
    // No frame has run since the handler, so the shop is requested in the same call and no
    // dialogue comes first.
    EXPECT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_SHOPPING);
}

// A hand that drops what it holds keeps "act" from using the console at hand;
// once the hand is free the console's first command runs.
TEST_F(TradeTest, ActAtAUsePointWaitsForABusyHand)
{
    // A use point whose "act" list demands that the Lua function useTestConsole returns true or
    // not is settled by the script; the test counts its calls with the function defined next.
    writePrototype("console_test",
                   "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'usepoint')\nsel('..')\n"
                   "new('zrvprmscript', 'script')\nsel('script')\ncall('beginlist', 'act')\ncall('beginset')\n"
                   "call('addparamstring', 'demand')\ncall('addparamstring', 'useTestConsole')\n"
                   "call('addparambool', true)\ncall('endset')\ncall('endlist')\nsel('..')\n");
    ASSERT_TRUE(lua("consoleUses = 0 function useTestConsole() consoleUses = consoleUses + 1 end"));
    ZRV_GO_GameObject* console = place("console_test", "console_test");
    console->setTranslation(hero->getPosition() + vector3(0.0f, 0.0f, 1.5f));
    console->pushTransformToAgents();
    writePrototype("pistol", "new('zrvprmgun', 'gun')\nsel('gun')\ncall('setparamfloat', 'rate', 2)\nsel('..')\n");
    ZRV_ZorvanHand& ru = hero->getHand(ZRV_ZorvanHand::RU);
    // The gun is put into the right upper hand's holder first, so that drop() has something to let
    // go of and the hand becomes busy.
    hero->holdObject(*ru.getHolder(), place("pistol_ru", "pistol"));
    // One press of "act" handled directly, followed by a full frame so that a command queued by it
    // has run before the counter is read.
    const auto act = [&] {
        press({"act"});
        nInputServer::Instance()->Trigger(time);
        hero->handleDialogInput();
        press({});
        run(1);  // the script server runs the act in the level's next frame
    };

    ru.drop();
    ASSERT_TRUE(ru.isBusy());
    act();
    EXPECT_EQ(luaValue("consoleUses"), "0");

    // Waits at most 100 frames, two seconds, so a hand that never gets free fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 100 && ru.isBusy(); i++)
        run(1);
    ASSERT_FALSE(ru.isBusy());
    act();
    EXPECT_EQ(luaValue("consoleUses"), "1");
    EXPECT_EQ(hero->getSpecialAction(), ZRV_GO_Hero::S_NONE);
}

// Once the hero has lain dead for a moment the in-game menu opens by itself,
// and only once for that death.
// The gate's console opens the gate once per use; the gate's own timer closes it.
TEST_F(TradeTest, TheGateConsoleActsOncePerUse)
{
    // Replaces the function called by the demo's console with a counter, so its uses can be
    // counted without the gate.
    ASSERT_TRUE(lua("consoleUses = 0 function useConsole() consoleUses = consoleUses + 1 end"));
    ZRV_GO_GameObject* console = place("console_gate", "console");
    console->setTranslation(hero->getPosition() + vector3(0.0f, 0.0f, 1.5f));
    console->pushTransformToAgents();
    press({"act"});
    nInputServer::Instance()->Trigger(time);
    hero->handleDialogInput();
    press({});
    // Several frames follow the single press, so a command that repeated itself would show up as a
    // higher count.
    run(10);
    EXPECT_EQ(luaValue("consoleUses"), "1");
}

// A display opened after another (the briefing hides and shows it) lights
// only the active hand's field.
TEST_F(TradeTest, ANewDisplayShowsWhichHandsAreActive)
{
    // The second pass opens the display again after the first one has been hidden, which is the
    // case that has to light the right fields anew.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        gui->hideHUD();
        gui->restoreState("");
        run(2);
        nGuiWindow* hud = gui->getWindow(ZRV_GUI_Zorvan::HUD);
        ASSERT_NE(hud, nullptr);
        // The order must match the hand numbers, because the loop uses one index for both the
        // field name and the hand.
        const char* const names[ZRV_ZorvanHand::HANDS] = {"gun_field_lu", "gun_field_ru", "gun_field_lb", "gun_field_rb"};
        for (int h = 0; h < ZRV_ZorvanHand::HANDS; h++) {
            auto* field = static_cast<nGuiWidget*>(hud->Find(names[h]));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->IsEnabled(), hero->getHand(h).isActive()) << h;
        }
    }
}

TEST_F(TradeTest, TheInGameMenuOpensAfterTheHeroHasFallen)
{
    hero->die();
    // After 2.0 s the menu must still be closed, and after 30 more frames, 2.6 s in total, it must
    // be open.
    run(100);  // two seconds
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::MENU_IN_GAME), nullptr);
    run(30);
    nGuiWindow* menu = gui->getWindow(ZRV_GUI_Zorvan::MENU_IN_GAME);
    ASSERT_NE(menu, nullptr);
    menu->Close();
    // Four more seconds with the hero still dead: once closed, the menu must not come back.
    run(200);
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::MENU_IN_GAME), nullptr);
}

TEST_F(TradeTest, TheBriefingHoldsTheLevelUntilTheDialogueEndsAndThePlayerLeaves)
{
    // The first sentence becomes the title. "p" finds the shield missing, adds its line and gives
    // level 1; "q" asks for level 0, which the hero then has, so it adds nothing. Three lines
    // remain.
    dialogs({{"ID", "Text", "Value", "Action", "Actor"},
             {"t", "The Yard", "0", "speech", "narrator"},
             {"k", "", "", "brief_killedenemies", "narrator"},
             {"p", "", "Shield;1", "brief_missingpower", "narrator"},
             {"q", "", "Shield;0", "brief_missingpower", "narrator"}});
    // After the dialogue and the brush come two rectangles in pixels of a 1024 x 768 screen, first
    // for the title and then for the text, each as left, top, right, bottom.
    lua("lookup('/run/gui'):showbriefing('test_talk', 'brief_bg', 100, 50, 900, 120, 100, 150, 900, 700)");
    auto* briefing = static_cast<ZRV_GUI_Briefing*>(gui->getBriefingWindow());
    ASSERT_NE(briefing, nullptr);
    EXPECT_TRUE(gui->isBriefingPassed());
    // Areas are kept as margins from the screen edges, so the right value is 1 - 900/1024 and the
    // bottom one below is 1 - 700/768.
    EXPECT_FLOAT_EQ(briefing->getTitleArea()[2], 1.0f - 900.0f / 1024.0f);
    EXPECT_FLOAT_EQ(briefing->getTextArea()[3], 1.0f - 700.0f / 768.0f);
    EXPECT_EQ(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
    run(10);
    EXPECT_TRUE(frozen());
    ASSERT_EQ(briefing->getLinesNumber(), 3);
    EXPECT_STREQ(static_cast<nGuiTextLabel*>(briefing->Find("Layout")->Find("Title"))->GetText(), "The Yard");
    // The number of killed enemies is appended to the localized text, here 0.
    EXPECT_EQ(briefing->getLine(1), text->getText("brief_killedenemies") + "0");
    EXPECT_EQ(briefing->getLine(2), text->getText("brief_missingpower"));
    EXPECT_EQ(record->getShieldPower()->getLevel(), 1);
    auto* view = static_cast<nGuiTextView*>(briefing->Find("Layout")->Find("Text"));
    // The title has its own label, so two lines with an empty one after each make four.
    EXPECT_EQ(view->GetNumLines(), 4);  // each line and an empty one after it

    // passed: a second one is ignored
    lua("lookup('/run/gui'):showbriefing('test_talk', 'brief_bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    EXPECT_EQ(gui->getBriefingWindow(), briefing);

    fire({"quit"});
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(briefing->IsCloseRequested());
    // The level runs again as soon as "quit" is handled, but the display needs another frame to
    // return.
    run(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);
}

TEST_F(TradeTest, HidingARunningBriefingGivesTheLevelBack)
{
    // The title waits 100 s, so the dialogue is surely still running when the briefing is hidden.
    dialogs({{"ID", "Text", "Value", "Action", "Actor"}, {"t", "The Yard", "100", "speech", "narrator"},
             {"x", "", "", "exitgame", "narrator"}, {"c", "", "demo2", "changelevel", "narrator"}});
    lua("lookup('/run/gui'):showbriefing('test_talk', 'brief_bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    run(2);
    ASSERT_TRUE(frozen());
    lua("lookup('/run/gui'):hidebriefing()");
    EXPECT_EQ(gui->getBriefingWindow(), nullptr);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(game->getSettings()->isGameInputActive());
    EXPECT_FALSE(text->isDialogPlaying());
    run(1);
    EXPECT_NE(gui->getWindow(ZRV_GUI_Zorvan::HUD), nullptr);

    // an exit wins over a level change
    gui->setBriefingPassed(false);
    lua("lookup('/run/gui'):showbriefing('test_talk', 'brief_bg', 0, 0, 1, 1, 0, 0, 1, 1)");
    auto* briefing = static_cast<ZRV_GUI_Briefing*>(gui->getBriefingWindow());
    run(1);
    // "next" cuts the 100 s wait short, and the frames after it reach the two actions behind the
    // title.
    fire({"next"});
    run(3);
    EXPECT_TRUE(briefing->isExitRequested());
    // Both wishes are recorded, the level as a full path made from the value "demo2".
    EXPECT_EQ(briefing->getPendingLevel(), "levels:demo2.n2");
}
