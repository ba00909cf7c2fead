// The hero's nine powers in the demo's Yard, with a hero file, a powers
// grid and effect prototypes of the test's own: capsules and records, the
// power keys, each power's effect on the world and its end, and what a save
// keeps of a running power.
#include "level_fixture.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUI_HeadsUpDisplay.h"
#include "ZRV_GUI_Zorvan.h"
#include "gui/nguibar.h"
#include "gui/nguiserver.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_POW_Puppet.h"
#include "ZRV_POW_Speed.h"
#include "ZRV_POW_StopTime.h"
#include "ZRV_POW_Telekinesis.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "ailib/AI_World.h"
#include "audio/naudioserver3.h"
#include "rpgcore/RPG_Character.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cstdlib>
#include <vector>

namespace {

// One sheet as rows of cell texts, addressed as grid[row][column]. Numbers are kept as text too,
// because workbook() writes each cell as a string.
typedef std::vector<std::vector<std::string>> Rows;

// Builds a spreadsheet in the Excel 2003 XML format with one sheet named "t". Cell texts go in as
// they are, without XML escaping, so a table must not hold characters such as "<" or "&".
std::string workbook(const Rows& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n <Worksheet ss:Name=\"t\"><Table>\n";
    for (const auto& row : rows) {
        xml += "  <Row>";
        // Empty texts still get a cell. Without it, the later values of that row would move one
        // column to the left, for example the clan of "foe" after its empty dialog.
        for (const std::string& cell : row)
            xml += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        xml += "</Row>\n";
    }
    return xml + " </Table></Worksheet>\n</Workbook>\n";
}

// Durations 10 s; speed factor 0.25; shield absorption 30; teleport range 10
// and minimum 0.2; stop-time range 2; regeneration 5 per second.
Rows powersGrid()
{
    // Row 0 and column 0 stay "0" as the place of the titles; power p uses row p + 1. The columns
    // come in blocks of four, one per level: 1-4 duration, 5-8 first value, 9-12 second value,
    // 13-16 effect prototype. For the shield (3) at level 2 these are grid[4][3], grid[4][7],
    // grid[4][11] and grid[4][15].
    Rows grid(10, std::vector<std::string>(17, "0"));
    // Indexed by power. Number 5, the mental attack, gets an explosion, the others a plain visible
    // model that can fade.
    const char* effects[9] = {"glow", "glow", "glow", "glow", "glow", "blast", "glow", "glow", "glow"};
    for (int power = 0; power < 9; power++)
        for (int level = 0; level < 4; level++) {
            grid[power + 1][1 + level] = "10";
            grid[power + 1][13 + level] = std::string("prototypes:fx/") + effects[power] + ".n2";
        }
    // The first index is the power's number plus one, so row 7 is stop time (6) and row 9
    // regeneration (8). Teleport, in row 5, is the one power here with a second value.
    for (int level = 0; level < 4; level++) {
        grid[1][5 + level] = "0.25";
        grid[4][5 + level] = "30";
        grid[5][5 + level] = "10";
        grid[5][9 + level] = "0.2";
        grid[7][5 + level] = "2";
        grid[9][5 + level] = "5";
    }
    return grid;
}

// Column titles of the hero file, parted by single spaces. Their order must match the values in
// heroFile(): eight ammunition maxima, four energies, four attacks, health and clan, 18 in all.
const char* kHeroFile =
    "AmmoUzi AmmoShotgun AmmoMgl AmmoMinigun AmmoRpg AmmoFlamethrower AmmoHammer AmmoF2b Energy0 Energy1 Energy2 "
    "Energy3 Attack0 Attack1 Attack2 Attack3 Health Clan";

Rows heroFile()
{
    Rows rows(2);
    std::string titles = kHeroFile;
    // Cuts the titles at the spaces. The last title has no space after it, so next is set to the
    // text's size; at then becomes size + 1 and the loop ends.
    for (size_t at = 0, next; at < titles.size(); at = next + 1) {
        next = titles.find(' ', at);
        if (next == std::string::npos)
            next = titles.size();
        rows[0].push_back(titles.substr(at, next - at));
    }
    // One value per title, in the same order. Tests below rest on some of them: 200 for the first
    // two ammunition kinds, 50 for the third, and clan 1, which a puppet takes over.
    rows[1] = {"200", "200", "50", "50", "50", "50", "50", "50", "10", "10", "10", "10", "0", "0", "0", "0", "100", "1"};
    return rows;
}

// A body without the header line; SetUp() puts the parser and class line in front. The visual part
// is what alphaOf() later reads the fade from.
const char* kGlow = R"(
new('zrvprmvisual', 'visual')
sel('visual')
call('setparamstring', 'type', 'visible')
call('setparamstring', 'model', 'models:props/ball.n2')
sel('..')
)";

// Unlike kGlow, this text carries its own header, which has to be the first line of the file; that
// is why it begins right after the opening bracket.
const char* kSparks = R"(-- $parser:nluaserver$ $class:ntransformnode$
new('nparticleshapenode', 'sparks')
sel('sparks')
    call('setemissionduration', 1.0)
    call('setparticlelifetime', 0.5)
sel('..')
)";

// Writes the keys as script calls that fill the list 'characteristic' with one set of two strings,
// name and value, per pair. The strings are put between single quotes unescaped, so neither may
// contain one.
std::string roleKeys(const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string s = "call('beginlist', 'characteristic')\n";
    for (const auto& key : keys)
        s += "call('beginset')\ncall('addparamstring', '" + key.first + "')\ncall('addparamstring', '" + key.second +
             "')\ncall('endset')\n";
    return s + "call('endlist')\n";
}

// Body for things lying in the Yard: a ball to see and a collision sphere of radius 0.5. The
// teleport test adds a role to it to make power-ups.
const char* kSolidSphere = R"(
new('zrvprmvisual', 'visual')
sel('visual')
call('setparamstring', 'type', 'visible')
call('setparamstring', 'model', 'models:props/ball.n2')
sel('..')
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'radius', 0.5)
sel('..')
)";

// Base of the tests here. Derived fixtures change the start by overriding feed() and heroKeys();
// SetUp() calls both, by which time the object is fully built and the overrides take effect.
class PowersTest : public LevelTest
{
protected:
    // Tables, prototypes, setup script and input feed must be in place before LevelTest::SetUp()
    // brings the game up, since they are read from there on. What a test changes later has to go
    // through the live objects instead.
    void SetUp() override
    {
        home.write("tables/zorvan.xml", workbook(heroFile()));
        home.write("tables/powers.xml", workbook(powersGrid()));
        home.write("tables/explosions.xml", workbook({{"ID", "Radius", "Attack"}, {"mind", "3", "40"}}));
        home.write("tables/actors.xml", workbook({{"ID", "Dialog", "Merchant", "Clan", "Health"}, {"foe", "", "false", "3", "60"}}));
        home.write("tables/powerups.xml", workbook({{"ID", "Type", "Prototype", "Subtype", "Price", "Amount"},
                                                    {"shells", "ammo", "", "shotgun", "0 0 0", "25"},
                                                    {"medikit", "medikit", "", "", "0 0 0", "40"}}));
        // The lines are appended to the fixture's own setup script rather than replacing it, so
        // its settings stay and the role-playing server is pointed at the five tables as well.
        std::string setup = home.read("setup.lua");
        setup += "local rpg = lookup('/sys/servers/rpg')\n"
                 "rpg:setzorvanfile('home:tables/zorvan.xml')\nrpg:setpowersfile('home:tables/powers.xml')\n"
                 "rpg:setexplosionsfile('home:tables/explosions.xml')\nrpg:setactorsfile('home:tables/actors.xml')\n"
                 "rpg:setpowerupsfile('home:tables/powerups.xml')\n";
        home.write("setup.lua", setup);
        home.write("prototypes/fx/glow.n2", std::string("-- $parser:nluaserver$ $class:zrvprmprototype$\n") + kGlow);
        home.write("models/fx/sparks.n2", kSparks);
        // The role names the row "mind" of the explosions table written above, which gives radius
        // 3 and attack 40.
        home.write("prototypes/fx/blast.n2",
                   "-- $parser:nluaserver$ $class:zrvprmprototype$\nnew('zrvprmexplosion', 'explosion')\nsel('explosion')\n"
                   "call('setparamstring', 'model', 'models:fx/sparks.n2')\ncall('setparamfloat', 'radius', 3)\nsel('..')\n"
                   "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'explosion')\n"
                   "call('setparamstring', 'prototype', 'mind')\nsel('..')\n");
        writeHero(heroKeys());
        // Without key events the variable stays unset, so an ordinary test runs without an input
        // feed.
        if (!feed().empty()) {
            home.write("feed.txt", feed());
            setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        }
        LevelTest::SetUp();
        ASSERT_NE(record(), nullptr);
    }
    // The game goes down first and the variable is cleared after it. Environment variables outlive
    // a test within the process, so a later test without a feed would otherwise get this one's
    // keys.
    void TearDown() override
    {
        LevelTest::TearDown();
        unsetenv("ZRV_INPUT");
    }

    // One frame at a time until the condition holds; false after 200.
    template <class CONDITION> bool framesUntil(CONDITION condition)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // test after the loop covers the 200th frame.
        for (int i = 0; i < 200; i++) {
            if (condition())
                return true;
            frames(1);
        }
        return condition();
    }
    // Key events of the input feed, by frame (the level's load counts too).
    virtual std::string feed() const { return ""; }
    // The hero camera stands still, so the test's aim stays the hero's.
    void aimAt(ZRV_GO_GameObject* object, const vector3& point)
    {
        // The camera may not be there before the first frame, so one frame is run to let it
        // appear. That must come before setTarget(), or the frame could replace the aim that is
        // being set here.
        if (!hero()->getCamera())
            frames(1);
        if (hero()->getCamera())
            hero()->getCamera()->deactivateCameraman();
        hero()->setTarget(object, point);
    }
    // Every power owned at level 0, speed selected, four capsules.
    virtual std::vector<std::pair<std::string, std::string>> heroKeys() const
    {
        // The order matters: key p belongs to power p, and PowersRestoreTest overwrites entries by
        // that index. The capsules follow behind the nine powers.
        std::vector<std::pair<std::string, std::string>> keys;
        for (int p = 0; p < 9; p++)
            keys.emplace_back(ZRV_POW_ZorvanPower::roleKey(p), "0");
        keys.emplace_back("capsules", "4");
        return keys;
    }
    // The Yard's hero with the role keys given in place of its own.
    void writeHero(const std::vector<std::pair<std::string, std::string>>& keys)
    {
        // Cuts from the creation of the role to the end of the first "sel('..')" after it and puts
        // a new role there. The old role block must therefore exist and hold no nested selection,
        // or the cut would end too early.
        std::string hero = home.read("prototypes/zorvan.n2");
        const size_t role = hero.find("new('zrvprmrole', 'role')");
        const size_t end = hero.find("sel('..')\n", role) + std::string("sel('..')\n").size();
        hero.replace(role, end - role,
                     "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'zorvan')\n"
                     "call('setparamstring', 'prototype', 'zorvan')\n" +
                         roleKeys(keys) + "sel('..')\n");
        home.write("prototypes/zorvan.n2", hero);
    }

    // Looked up by name at each call, so no pointer is kept over a change in the level. The result
    // is not checked here: the helpers below need a hero in the level.
    ZRV_GO_Hero* hero() { return static_cast<ZRV_GO_Hero*>(level->findGameObject("zorvan")); }
    RPG_Zorvan* record() { return hero()->getRpgRecord(); }
    ZRV_POW_ZorvanPower* power(int index) { return hero()->getPower(index); }
    RPG_Power* powerRecord(int index) { return record()->getPower(index); }
    // Lets the record run out in the next role-playing step.
    void endRecord(int index) { powerRecord(index)->setTime(0.001); }
    static float alphaOf(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_VIS_Agent*>(object->getVisualAgent())->getTransparency();
    }
    // Returns the text that power would put into a save: the level, then, while it runs, the time
    // left and its extras, parted by semicolons.
    std::string savedValue(int index)
    {
        nString value;
        power(index)->saveState(value);
        return value.Get();
    }
    // The name serves for both the prototype and the object, so each call needs a fresh one.
    // Setting the position changes the game object; pushing it hands the new place on to the
    // agents, such as the physical one, which would otherwise still be at the old place.
    ZRV_GO_GameObject* placeAt(const char* name, const std::string& body, const vector3& position)
    {
        writePrototype(name, body);
        ZRV_GO_GameObject* object = place(name, name);
        object->setTranslation(position);
        object->pushTransformToAgents();
        return object;
    }
    // An actor of clan 3 in both models, with an AI agent.
    ZRV_GO_Actor* placeFoe(const char* name, const vector3& position)
    {
        // Drops the first line of the humanoid file, its header, since the bodies handed to
        // placeAt() come without one. The role and the AI part are then added at the end.
        std::string body = home.read("prototypes/humanoid.n2");
        body = body.substr(body.find('\n') + 1);
        // The clan is held twice: the role takes 3 from the row "foe" of the actors table, the AI
        // agent takes 3 from the parameter here. The puppet power has to change both, so the tests
        // compare both.
        body += "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'character')\n"
                "call('setparamstring', 'prototype', 'foe')\nsel('..')\n"
                "new('zrvprmintelligence', 'ai')\nsel('ai')\ncall('setparamstring', 'type', 'actor')\n"
                "call('setparamint', 'clan', 3)\nsel('..')\n";
        return static_cast<ZRV_GO_Actor*>(placeAt(name, body, position));
    }
    static AI_Agent* aiOf(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_AI_Agent*>(object->getAIAgent())->getAIAgent();
    }
    // False as well when the hero has no sound agent or the name is unknown, so a true result also
    // proves that the sound exists.
    bool heroSoundPlays(const char* name)
    {
        auto* sound = static_cast<ZRV_SND_Agent*>(hero()->getSoundAgent());
        const int index = sound ? sound->getSoundIndexByName(ZRV_DT_String(name)) : -1;
        return index >= 0 && sound->isPlaying(index);
    }
    // The clan in the role-playing record, the counterpart of aiOf(object)->getClan(). The object
    // must have a role agent whose record is a character, as the casts are unchecked.
    static int roleClan(ZRV_GO_GameObject* object)
    {
        return static_cast<RPG_Character*>(static_cast<ZRV_RPG_Agent*>(object->getRoleAgent())->getAgent())->getClan();
    }
};

TEST_F(PowersTest, EachPowerHasItsRecordAndTheFirstOwnedPowerIsSelected)
{
    for (int p = 0; p < 9; p++) {
        EXPECT_EQ(power(p)->getIndex(), p);
        EXPECT_EQ(power(p)->getRPGPower(), powerRecord(p)) << p;
        EXPECT_EQ(hero()->powerLevel(p), 0);
    }
    EXPECT_EQ(hero()->getSelectedPower(), 0);
}

TEST_F(PowersTest, StartingCostsACapsuleAndRunsTheRecordOnlyWithOne)
{
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    EXPECT_TRUE(powerRecord(8)->isActive());
    // Exactly 10 because no frame has run since the start; the record counts down with the frames.
    EXPECT_DOUBLE_EQ(powerRecord(8)->getTime(), 10.0);
    EXPECT_EQ(record()->getCapsules(), 3);

    // started again while it runs: one more capsule, the full time again
    frames(10);
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    EXPECT_DOUBLE_EQ(powerRecord(8)->getTime(), 10.0);
    EXPECT_EQ(record()->getCapsules(), 2);

    // With no capsule left the start fails as a whole: neither the record nor the world effect
    // begins.
    record()->setCapsules(0);
    power(ZRV_POW_ZorvanPower::SHIELD)->start();
    EXPECT_FALSE(powerRecord(3)->isActive());
    EXPECT_FALSE(power(3)->hasEffect());

    // a power that is not owned neither starts nor costs
    record()->setCapsules(2);
    // Level -1 stands for a power that is not owned; 0 is already the first level.
    powerRecord(3)->setLevel(-1);
    power(ZRV_POW_ZorvanPower::SHIELD)->start();
    EXPECT_FALSE(powerRecord(3)->isActive());
    EXPECT_EQ(record()->getCapsules(), 2);
}

TEST_F(PowersTest, SavedValuesGiveTheLevelAndWhileRunningTheTimeLeftAndTheirExtras)
{
    powerRecord(3)->setLevel(2);
    EXPECT_EQ(savedValue(3), "2");
    // The time is set after the start because starting puts the full 10 seconds into the record.
    // The absorption is set as well, so the text expected below rests on known numbers.
    power(3)->start();
    powerRecord(3)->setTime(4.5);
    record()->getShieldPower()->setRemainingAbsorption(30);
    EXPECT_EQ(savedValue(3), "2;4.500000;30");

    // Aimed before starting, since the zone takes its centre from the hero's target at the start;
    // the saved extras are then this point.
    hero()->setTarget(nullptr, vector3(1, 2, 3));
    power(ZRV_POW_ZorvanPower::STOPTIME)->start();
    powerRecord(6)->setTime(1.25);
    EXPECT_EQ(savedValue(6), "0;1.250000;1.000000,2.000000,3.000000");
    EXPECT_EQ(savedValue(0), "0");
}

TEST_F(PowersTest, ADyingHeroStopsItsPowersAndTheirEffectsGo)
{
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    ASSERT_TRUE(power(8)->hasEffect());
    // Death ends the record at once, while the world effect is taken away by the updates in the
    // frames that follow.
    hero()->die();
    EXPECT_FALSE(powerRecord(8)->isActive());
    frames(2);
    EXPECT_FALSE(power(8)->hasEffect());
    // never again
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    frames(1);
    EXPECT_FALSE(power(8)->hasEffect());
}

TEST_F(PowersTest, SpeedSlowsTheWorldAndItsSoundsWhileTheHeroKeepsItsPace)
{
    auto* speed = static_cast<ZRV_POW_Speed*>(power(ZRV_POW_ZorvanPower::SPEED));
    speed->start();
    frames(60);  // one second of the hero's time slows it fully
    EXPECT_DOUBLE_EQ(game->getTimeScale(), 0.25);
    // The inverse of the world's 0.25: 0.25 * 4 = 1, so the hero moves at normal pace. The camera
    // needs the same factor to keep up with it.
    EXPECT_DOUBLE_EQ(hero()->getTimeScale(), 4.0);
    EXPECT_FLOAT_EQ(nAudioServer3::Instance()->GetCategoryPlaybackRate(nAudioServer3::Effect), 0.25f);
    EXPECT_EQ(hero()->getCamera()->getTimeScale(), 4.0);

    endRecord(0);
    frames(1);
    EXPECT_FALSE(powerRecord(0)->isActive());
    // The pace does not jump back when the record ends; it returns by degrees, so time for the
    // whole way is given before the check.
    frames(60);
    EXPECT_DOUBLE_EQ(game->getTimeScale(), 1.0);
    EXPECT_DOUBLE_EQ(hero()->getTimeScale(), 1.0);
    EXPECT_FLOAT_EQ(nAudioServer3::Instance()->GetCategoryPlaybackRate(nAudioServer3::Music), 1.0f);
}

TEST_F(PowersTest, ShieldFadesInFollowsTheHeroAndFadesOutWhenItsAbsorptionIsUsedUp)
{
    power(ZRV_POW_ZorvanPower::SHIELD)->start();
    ZRV_GO_GameObject* effect = power(3)->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isAuxiliary());
    EXPECT_FLOAT_EQ(alphaOf(effect), 0.0f);
    // A frame is 0.02 s at normal pace, so 12 frames make 0.24 s and 0.24 * 2.0 = 0.48.
    frames(12);
    EXPECT_NEAR(alphaOf(effect), 0.48f, 1e-4f);  // 2.0 per second
    // With these it is 26 frames or 0.52 s, which would give 1.04; the value is held at 1.
    frames(14);
    EXPECT_FLOAT_EQ(alphaOf(effect), 1.0f);
    hero()->setTranslation(hero()->getPosition() + vector3(1, 0, 0));
    frames(1);
    EXPECT_FLOAT_EQ(effect->getPosition().x, hero()->getPosition().x);

    // a hit of 50 uses the 30 up: the rest hurts, the shield fades out where it was
    EXPECT_EQ(record()->damage(50), 20);
    // Noted before the hero moves on. While running, the effect would follow that step; when
    // fading out it must stay here.
    const vector3 left_at = effect->getPosition();
    hero()->setTranslation(hero()->getPosition() + vector3(1, 0, 0));
    frames(5);
    EXPECT_LT(alphaOf(effect), 1.0f);
    EXPECT_FLOAT_EQ(effect->getPosition().x, left_at.x);
    frames(25);
    EXPECT_FALSE(power(3)->hasEffect());
}

TEST_F(PowersTest, RegenerationHealsWithItsEffectOnTheHeroUntilTheRecordEnds)
{
    record()->setHealth(50);
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    // The second start renews the time but must not double the healing: one second still gives 5
    // points, 50 to 55. The checks allow one point either way for rounding over the steps.
    power(ZRV_POW_ZorvanPower::REGENERATION)->start();
    frames(50);  // one second at 5 per second
    EXPECT_GE(record()->getHealth(), 54);
    EXPECT_LE(record()->getHealth(), 56);
    ASSERT_TRUE(power(8)->hasEffect());
    endRecord(8);
    frames(2);
    EXPECT_FALSE(power(8)->hasEffect());
}

TEST_F(PowersTest, TeleportPullsTheAmmunitionAroundTheHeroAndTopsUpEveryStock)
{
    // The shells lie 8 m away, inside the teleport range of 10. The medikit is nearer, at 3 m, and
    // must still stay, which shows that the kind of power-up decides and not the distance alone.
    const vector3 at = hero()->getPosition();
    ZRV_GO_GameObject* shells = placeAt("shells", std::string(kSolidSphere) +
                                                      "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'powerup')\n"
                                                      "call('setparamstring', 'prototype', 'shells')\nsel('..')\n",
                                        at + vector3(0, 0, 8));
    placeAt("kit", std::string(kSolidSphere) + "new('zrvprmrole', 'role')\nsel('role')\ncall('setparamstring', 'type', 'powerup')\n"
                                                "call('setparamstring', 'prototype', 'medikit')\nsel('..')\n",
            at + vector3(0, 0, -3));
    frames(1);
    ASSERT_NE(shells, nullptr);
    // Stock 1, shotgun, starts below its maximum of 200 and stock 0 at its maximum. The minimum of
    // 0.2 makes 0.2 * 200 = 40 for the first, hence 90 below, while the second must not go over
    // 200.
    record()->setAmmo(1, 50);
    record()->setAmmo(0, 200);
    power(ZRV_POW_ZorvanPower::TELEPORT)->start();
    frames(2);
    EXPECT_EQ(level->findGameObject("shells"), nullptr);
    EXPECT_NE(level->findGameObject("kit"), nullptr);
    EXPECT_EQ(record()->getAmmo(1), 90);   // 50 + the floor of 40; the 25 pulled lie within
    EXPECT_EQ(record()->getAmmo(0), 200);  // at its maximum
    EXPECT_EQ(record()->getAmmo(2), 20);   // the floor, twice
    EXPECT_EQ(record()->getCapsules(), 3);

    // no second pull and no cost while it runs
    power(ZRV_POW_ZorvanPower::TELEPORT)->start();
    EXPECT_EQ(record()->getCapsules(), 3);
    endRecord(4);
    frames(2);
    EXPECT_FALSE(power(4)->hasEffect());
}

TEST_F(PowersTest, MentalAttackExplodesAtTheAimPointOwnedByTheHero)
{
    const vector3 aim = hero()->getPosition() + vector3(4, 0, 0);
    // The aim point has to be set before start(), which creates the explosion there at once; no
    // frame is needed before the effect can be looked at.
    hero()->setTarget(nullptr, aim);
    power(ZRV_POW_ZorvanPower::ATTACK)->start();
    ZRV_GO_GameObject* blast = power(5)->getEffect();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getType(), ZRV_GO_GameObject::EXPLOSION);
    EXPECT_FLOAT_EQ(blast->getPosition().x, aim.x);
    auto* blast_role = static_cast<ZRV_RPG_Agent*>(blast->getRoleAgent());
    // Ownership is kept between role agents in the role-playing server, not between game objects,
    // hence the comparison with the hero's role agent.
    EXPECT_EQ(ZRV_RPG_Server::getInstance()->getOwnerObject(blast_role), hero()->getRoleAgent());
    // Starting again while the attack runs is ignored: of the four capsules one is gone, not two.
    power(ZRV_POW_ZorvanPower::ATTACK)->start();
    EXPECT_EQ(record()->getCapsules(), 3);
}

TEST_F(PowersTest, TelekinesisSteersAtMostAtTwentyAndSnapsOntoANearTarget)
{
    struct Case { vector3 position, velocity, target; float dt; vector3 expected; };
    // In one step of 0.02 s the speed changes by at most 200 * 0.02 = 4. The first case covers
    // 0.05 m in one step, 0.05 / 0.02 = 2.5. The fourth would reach 19.9 + 4 = 23.9 and is held at
    // 20. In the last, braking from 20 needs 20 * 20 / (2 * 200) = 1 m but only 0.5 m is left, so
    // it slows to 16.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0.05f, 0, 0}, 0.02f, {2.5f, 0, 0}},        // within 0.1 m: onto it
        {{0, 0, 0}, {0, -1, 0}, {10, 0, 0}, 0.02f, {4, -0.992f, 0}},       // 200 m/s² once it moves away
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0.02f, {0, 0, 0}},              // at rest it is not pushed
        {{0, 0, 0}, {19.9f, 0, 0}, {50, 0, 0}, 0.02f, {20, 0, 0}},         // capped
        {{0, 0, 0}, {20, 0, 0}, {0.5f, 0, 0}, 0.02f, {16, 0, 0}},          // within the braking distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.x);
        const vector3 v = ZRV_POW_Telekinesis::steer(c.position, c.velocity, c.target, c.dt);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    }
}

// Feeds three keys: p is held for five frames, then n and 3 are struck for one frame each. The
// gaps let a test see the result of one key before the next arrives.
class PowerKeysTest : public PowersTest
{
protected:
    std::string feed() const override
    {
        return "100 key p down\n105 key p up\n110 key n down\n111 key n up\n120 key 3 down\n121 key 3 up\n";
    }
};

// Holds p for 30 frames, long enough to grab an object, watch it move for 15 frames and then see
// it let go.
class TelekinesisKeyTest : public PowersTest
{
protected:
    std::string feed() const override { return "100 key p down\n130 key p up\n"; }
};

TEST_F(TelekinesisKeyTest, TelekinesisGrabsOnlyLooseObjectsAndLiftsThemWhileTheKeyIsHeld)
{
    // The key is mapped by its "down" state and not as "pressed", because the power has to know
    // how long the key stays held.
    ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                    "input:map('keyb0:p.down', 'spec') input:endmap()"));
    ZRV_GO_GameObject* crate = level->findGameObject("crate_a");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(ZRV_POW_Telekinesis::isGrabbable(crate));
    EXPECT_FALSE(ZRV_POW_Telekinesis::isGrabbable(hero()));
    EXPECT_FALSE(ZRV_POW_Telekinesis::isGrabbable(level->findGameObject("wall_n")));

    hero()->setSelectedPower(ZRV_POW_ZorvanPower::TELEKINESIS);
    auto* telekinesis = static_cast<ZRV_POW_Telekinesis*>(power(1));
    // Aimed ahead of the key event, so the crate is already the target when the power starts. The
    // feed counts frames from the load, so the test waits for the grab instead of counting frames
    // itself.
    aimAt(crate, crate->getPosition());
    ASSERT_TRUE(framesUntil([&] { return telekinesis->getHeldObject() != nullptr; }));
    ASSERT_EQ(telekinesis->getHeldObject(), crate);
    EXPECT_TRUE(telekinesis->hasEffect());
    EXPECT_EQ(record()->getCapsules(), 3);
    // The target now names no object, only a point 2 m further on. The crate already held stays
    // held and is steered towards that point.
    hero()->setTarget(nullptr, crate->getPosition() + vector3(0, 0, 2));
    const float start_y = crate->getPosition().y;
    frames(15);
    auto* physics = static_cast<ZRV_PHY_Agent*>(crate->getPhysicalAgent());
    EXPECT_LE(physics->getLinearVelocity().len(), 20.0f + 1e-3f);
    EXPECT_GT(crate->getPosition().y, start_y);  // held half its height plus 0.5 above the aim point
    EXPECT_EQ(telekinesis->getHeldObject(), crate);
    ASSERT_TRUE(framesUntil([&] { return telekinesis->getHeldObject() == nullptr; }));
    EXPECT_FALSE(telekinesis->hasEffect());
    // Letting go ends the hold and its effect but not the record, which runs on for the rest of
    // its time.
    EXPECT_TRUE(powerRecord(1)->isActive());
}

TEST_F(PowersTest, CloakingFadesTheHeroAndHidesItFromTheAIUntilTheRecordEnds)
{
    power(ZRV_POW_ZorvanPower::CLOAKING)->start();
    AI_Agent* ai = aiOf(hero());
    // Hiding from the AI takes effect within start() itself, before any frame and before the fade
    // has begun.
    EXPECT_FALSE(ai->isVisible());
    EXPECT_FALSE(ai->isAudible());
    frames(1);
    EXPECT_TRUE(heroSoundPlays("cloaking_start"));
    // Together with the frame above that is 55 frames or 1.1 s, enough for the hero to fade down
    // to 0.4, where the transparency stays.
    frames(54);
    EXPECT_FLOAT_EQ(alphaOf(hero()), 0.4f);
    EXPECT_FALSE(ai->isAudible());  // a hero standing still is never heard

    endRecord(2);
    frames(2);
    // The hero can be seen by the AI again as soon as the record is over, although the model is
    // still fading back in.
    EXPECT_TRUE(ai->isVisible());
    EXPECT_LT(alphaOf(hero()), 1.0f);
    EXPECT_TRUE(heroSoundPlays("cloaking_finish"));
    frames(55);
    EXPECT_FLOAT_EQ(alphaOf(hero()), 1.0f);
}

TEST_F(PowersTest, PuppetTakesTheHerosClanUntilTheRecordEnds)
{
    ZRV_GO_Actor* foe = placeFoe("foe", hero()->getPosition() + vector3(3, 0, 0));
    ASSERT_EQ(aiOf(foe)->getClan(), 3);
    auto* puppet = static_cast<ZRV_POW_Puppet*>(power(ZRV_POW_ZorvanPower::PUPPET));
    // without a candidate nothing happens and nothing is spent
    puppet->start();
    EXPECT_EQ(record()->getCapsules(), 4);

    // A puppet needs a candidate, which comes from the hero's aim. The frame after aiming lets it
    // be taken up before start() is called.
    aimAt(foe, foe->getPosition());
    frames(1);
    puppet->start();
    EXPECT_EQ(puppet->getPuppet(), foe);
    EXPECT_EQ(aiOf(foe)->getClan(), 1);
    EXPECT_EQ(roleClan(foe), 1);
    EXPECT_TRUE(puppet->hasEffect());
    // The last part of the saved text is the clan the foe had before, 3. It has to be saved
    // because the foe itself now carries clan 1 and could not tell its old one after a load.
    EXPECT_EQ(savedValue(7).substr(savedValue(7).rfind(';')), ";3");

    endRecord(7);
    frames(2);
    EXPECT_EQ(aiOf(foe)->getClan(), 3);
    EXPECT_EQ(roleClan(foe), 3);
    EXPECT_FALSE(puppet->hasEffect());
}

TEST_F(PowersTest, StopTimeFreezesWhatTouchesTheZoneAndGivesItsStateBack)
{
    // The centre lies 4 m from the hero and the zone reaches 2 m, so the hero stays outside and
    // keeps moving.
    const vector3 centre = hero()->getPosition() + vector3(0, 0, -4);
    ZRV_GO_GameObject* crate = level->findGameObject("crate_a");
    crate->setTranslation(centre + vector3(0, 0.5f, 0));
    crate->pushTransformToAgents();
    auto* physics = static_cast<ZRV_PHY_Agent*>(crate->getPhysicalAgent());
    // Given before the freeze, so that a speed worth restoring is there; it is checked again after
    // the end.
    physics->setLinearVelocity(vector3(3, 0, 0));
    aimAt(nullptr, centre);
    auto* stop = static_cast<ZRV_POW_StopTime*>(power(ZRV_POW_ZorvanPower::STOPTIME));
    stop->start();
    // The obstacle that keeps AI agents out is made in start(), whereas objects are frozen by the
    // next update.
    ASSERT_NE(stop->getObstacle(), nullptr);
    EXPECT_EQ(stop->getObstacle()->getWorld(), &level->getAISpace()->getWorld());
    frames(1);
    EXPECT_TRUE(stop->isFrozen(crate));
    // A frozen object loses its physical body, so its speed has to be kept elsewhere until the
    // body is made again.
    EXPECT_FALSE(physics->hasBody());
    EXPECT_EQ(crate->getTimeScale(), 0.0);
    EXPECT_FALSE(stop->isFrozen(hero()));
    frames(30);
    EXPECT_FLOAT_EQ(alphaOf(stop->getEffect()), 1.0f);

    endRecord(6);
    frames(2);
    EXPECT_TRUE(physics->hasBody());
    EXPECT_EQ(crate->getTimeScale(), 1.0);
    // The wide tolerance is for the frames that run after the thaw, in which the physics already
    // acts on the crate again.
    EXPECT_NEAR(physics->getLinearVelocity().x, 3.0f, 0.2f);
    EXPECT_EQ(stop->getFrozenNumber(), 0);

    // started again while fading out: the old obstacle leaves the AI world
    AI_World& world = level->getAISpace()->getWorld();
    const int changes = world.getChangeCounter();
    // The record is over but the effect is still fading, and the obstacle stays for as long as
    // that lasts.
    ASSERT_NE(stop->getObstacle(), nullptr);
    stop->start();
    // Two changes: the old obstacle taken out and the new one put in. The third, checked at the
    // end, is the removal of the new one when its fade is done.
    EXPECT_EQ(world.getChangeCounter(), changes + 2);
    endRecord(6);
    frames(40);
    EXPECT_FALSE(stop->hasEffect());
    EXPECT_EQ(stop->getObstacle(), nullptr);
    EXPECT_EQ(world.getChangeCounter(), changes + 3);
}

TEST_F(PowerKeysTest, PowerKeysStartTheSelectedPowerOnceAndStepOverPowersNotOwned)
{
    ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                    "input:map('keyb0:p.down', 'spec') input:map('keyb0:n.pressed', 'snext') "
                    "input:map('keyb0:3.pressed', 'spec3') input:endmap()"));
    powerRecord(1)->setLevel(-1);
    // Starts from the last power, so that the step forward has to wrap round to 0.
    hero()->setSelectedPower(ZRV_POW_ZorvanPower::REGENERATION);
    ASSERT_TRUE(framesUntil([&] { return powerRecord(8)->isActive(); }));
    ASSERT_TRUE(framesUntil([&] { return hero()->getSelectedPower() != 8; }));
    EXPECT_EQ(record()->getCapsules(), 3);  // held five frames, started once
    EXPECT_EQ(hero()->getSelectedPower(), 0);  // after 8 comes 0
    // The n key was struck once, so the next change comes from key 3. It selects index 2: the keys
    // count from one, the powers from zero.
    ASSERT_TRUE(framesUntil([&] { return hero()->getSelectedPower() != 0; }));
    EXPECT_EQ(hero()->getSelectedPower(), 2);
}

TEST_F(PowersTest, TheHeadsUpDisplayMarksTheSelectedPowerAndTimesTheRunningOnes)
{
    auto* gui = static_cast<ZRV_GUI_Zorvan*>(game->getGUI());
    gui->setHeroName("zorvan");
    gui->setCameraName("herocam");
    gui->restoreState("");
    double time = 100.0;
    // Steps the interface without running the world, so a record's time stays exactly as a test
    // has set it. The clock is captured by reference and runs on from call to call by 0.02 s.
    auto guiFrames = [&](int count) {
        for (int i = 0; i < count; i++) {
            gui->trigger();
            nGuiServer::Instance()->SetTime(time += 0.02);
            nGuiServer::Instance()->Trigger();
        }
    };
    guiFrames(2);
    auto* hud = static_cast<ZRV_GUI_HeadsUpDisplay*>(gui->getWindow(ZRV_GUI_Zorvan::HUD));
    ASSERT_TRUE(hud && hud->isCreated());
    // The widgets are numbered from 1, so power p has field p + 1: the shield, 3, is field 4 and
    // speed, 0, is field 1.
    auto field = [&](int n) { return static_cast<nGuiWidget*>(hud->Find(nString::Printf("power_field_%d", n).Get())); };
    EXPECT_TRUE(field(1)->IsEnabled());
    EXPECT_FALSE(field(4)->IsEnabled());

    hero()->setSelectedPower(ZRV_POW_ZorvanPower::SHIELD);
    power(ZRV_POW_ZorvanPower::SHIELD)->start();
    powerRecord(3)->setTime(2.5);
    guiFrames(1);
    EXPECT_FALSE(field(1)->IsEnabled());
    EXPECT_TRUE(field(4)->IsEnabled());
    auto* bar = static_cast<nGuiBar*>(hud->Find("power_progress_4"));
    EXPECT_TRUE(bar->IsShown());
    // The bar shows the share of time left: 2.5 of 10 seconds.
    EXPECT_FLOAT_EQ(bar->GetFillState(), 0.25f);

    hero()->setSelectedPower(ZRV_POW_ZorvanPower::NONE);
    endRecord(3);
    // The world has to take a step for the record to end; only then can the next interface frame
    // show it.
    frames(1);
    guiFrames(1);
    EXPECT_FALSE(field(4)->IsEnabled());
    EXPECT_FALSE(bar->IsShown());
}

// A hero saved while powers ran: the extra parts come back through the
// creator and the powers rebuild their world effects in the first update.
class PowersRestoreTest : public PowersTest
{
protected:
    std::vector<std::pair<std::string, std::string>> heroKeys() const override
    {
        // Keeps the base's keys and replaces single values by index, in the same form saveState()
        // writes: level, time left, extras. The powers left alone keep a bare "0", owned but not
        // running.
        std::vector<std::pair<std::string, std::string>> keys = PowersTest::heroKeys();
        keys[0].second = "0;0.5";                                  // speed, half a second left
        keys[3].second = "0;9.9;12";                                // shield
        keys[6].second = "0;5;-5,0.5,6";                          // stop time
        // The extras name the puppet and the clan it had before, here 3.
        keys[7].second = "0;5;puppet_foe;3";
        // No object of this name is in the level, which stands for a held object that did not come
        // back.
        keys[1].second = "0;5;nothing_here";
        return keys;
    }
};

TEST_F(PowersRestoreTest, RunningPowersContinueAfterALoad)
{
    // Must come before the first frame: the power looks for its puppet by name when the first
    // update rebuilds the effects. The records checked next are already running without any
    // update.
    placeFoe("puppet_foe", hero()->getPosition() + vector3(3, 0, 0));
    EXPECT_TRUE(powerRecord(0)->isActive());
    EXPECT_EQ(record()->getShieldPower()->getRemainingAbsorption(), 12);
    frames(1);
    // from the time left when it was rebuilt: 0.5 s less the step's 0.08 s
    EXPECT_NEAR(game->getTimeScale(), 1.0 - 0.42 * 0.75, 1e-6);
    EXPECT_TRUE(power(3)->hasEffect());
    // Together 0.14 s, and 0.14 * 2.0 = 0.28. A restored effect thus joins its fade where the
    // elapsed time puts it, instead of starting again from 0.
    EXPECT_NEAR(alphaOf(power(3)->getEffect()), 0.28f, 1e-4f);  // 0.12 s run, then one step: 2.0 per second
    auto* stop = static_cast<ZRV_POW_StopTime*>(power(6));
    EXPECT_FLOAT_EQ(stop->getCentre().x, -5.0f);
    EXPECT_NE(stop->getObstacle(), nullptr);
    ZRV_GO_GameObject* foe = level->findGameObject("puppet_foe");
    EXPECT_EQ(static_cast<ZRV_POW_Puppet*>(power(7))->getPuppet(), foe);
    EXPECT_EQ(aiOf(foe)->getClan(), 1);
    // the held object is gone: the restore gives up at once
    EXPECT_EQ(static_cast<ZRV_POW_Telekinesis*>(power(1))->getHeldObject(), nullptr);
    frames(1);
    EXPECT_FALSE(power(1)->hasEffect());

    // The clan given back comes from the saved extras, as the power was never started in this
    // level.
    endRecord(7);
    frames(2);
    EXPECT_EQ(aiOf(foe)->getClan(), 3);
}

}  // namespace
