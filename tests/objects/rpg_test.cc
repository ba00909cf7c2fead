// The role-playing server's tables, the level's role-playing space and the
// agents of its objects: hits and deaths, friends, owners, loot, counters,
// named booleans, role keys and what a saved level keeps of them.
#include "level_fixture.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_GO_Projectile.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "rpgcore/RPG_Explosion.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Item.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_Projectile.h"
#include "rpgcore/RPG_UsePoint.h"
#include "rpgcore/RPG_Zorvan.h"
#include <map>
#include <set>
#include <vector>

namespace {

// The first row holds the column titles, the others one entry each.
typedef std::vector<std::vector<std::string>> Rows;
// Name and value of each role key, kept in a vector because the order of the keys is part of what
// the save tests compare.
typedef std::vector<std::pair<std::string, std::string>> Keys;

// A workbook with one worksheet per table; every cell is text.
std::string workbook(const std::vector<Rows>& tables)
{
    // The "ss" prefix has to be bound to the spreadsheet namespace here, since the sheet names and
    // cell types below use it. Cell text goes in unescaped, so a table must not contain "<" or
    // "&".
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    // Sheets are numbered from zero, and the test of wrong workbooks expects the name 'sheet0' in
    // the log.
    for (size_t t = 0; t < tables.size(); t++) {
        xml += " <Worksheet ss:Name=\"sheet" + std::to_string(t) + "\"><Table>\n";
        for (const auto& row : tables[t]) {
            xml += "  <Row>";
            for (const std::string& cell : row)
                xml += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
            xml += "</Row>\n";
        }
        xml += " </Table></Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}

// Each key becomes a set of two strings, name and value, which keysOf reads back in the same
// order. Without keys no list is written at all, so the role then depends on its table row alone.
std::string keysList(const Keys& keys)
{
    if (keys.empty())
        return "";
    std::string s = "call('beginlist', 'characteristic')\n";
    for (const auto& key : keys)
        s += "call('beginset')\ncall('addparamstring', '" + key.first + "')\ncall('addparamstring', '" + key.second +
             "')\ncall('endset')\n";
    return s + "call('endlist')\n";
}

// An empty id leaves the prototype parameter out, as for an item, a use point or the hero, which
// the tests place without a table row.
std::string role(const std::string& name, const std::string& type, const std::string& id, const Keys& keys = {})
{
    std::string s = "new('zrvprmrole', '" + name + "')\nsel('" + name + "')\ncall('setparamstring', 'type', '" + type + "')\n";
    if (!id.empty())
        s += "call('setparamstring', 'prototype', '" + id + "')\n";
    return s + keysList(keys) + "sel('..')\n";
}

// Makes one node "role" with a role per child, the form for an actor with guns. A gun's child must
// have the name of a gun in the actor's gameobject list, here "pistol" or "rifle".
std::string roleList(const std::string& children)
{
    return "new('zrvprmrole', 'role')\nsel('role')\n" + children + "sel('..')\n";
}

// The demo's humanoid with two holders, "gun" holding "pistol" and "gun2" holding "rifle".
const char* kActorBody = R"(
new('zrvprmvisual', 'visual')
sel('visual')
call('setparamstring', 'type', 'visible')
call('setparamstring', 'model', 'models:humanoid/humanoid.n2')
sel('..')
new('zrvprmactor', 'actor')
sel('actor')
call('setparamstring', 'animmixer', 'animations:humanoid/humanoid.n2')
call('setparamstring', 'skeleton', 'animations:humanoid/humanoid_ik.n2')
call('beginlist', 'holder')
call('beginset') call('addparamstring', 'gun') call('addparamint', 13)
call('addparamvector3', 0, 0, 0) call('addparamvector3', 0, 0, 0) call('endset')
call('beginset') call('addparamstring', 'gun2') call('addparamint', 10)
call('addparamvector3', 0, 0, 0) call('addparamvector3', 0, 0, 0) call('endset')
call('endlist')
call('beginlist', 'gameobject')
call('beginset') call('addparamstring', 'gun') call('addparamstring', 'pistol') call('endset')
call('beginset') call('addparamstring', 'gun2') call('addparamstring', 'rifle') call('endset')
call('endlist')
sel('..')
)";

// A static sphere of radius 0.5 that physics queries and contacts find.
const char* kSolid = R"(
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'radius', 0.5)
sel('..')
)";

// The explosion test needs a model with a particle node, because placing an explosion whose model
// has none ends the program.
const char* kSparks = R"(-- $parser:nluaserver$ $class:ntransformnode$
new('nparticleshapenode', 'sparks')
sel('sparks')
    call('setemissionduration', 1.0)
    call('setparticlelifetime', 0.5)
sel('..')
)";

class RolePlayingTest : public LevelTest
{
protected:
    // Agents take their rows when they are placed, so the tables have to be loaded before a test
    // places anything.
    void SetUp() override
    {
        LevelTest::SetUp();
        // Only "guard" has neither a dialog nor the merchant mark, so it is the one row here that
        // counts as an enemy. Its clan 2 and health 60 are the starting values of most of the
        // expected numbers.
        load("actors", {{{"ID", "Dialog", "Merchant", "Clan", "Health"},
                         {"guard", "", "false", "2", "60"},
                         {"monk", "monk_talk", "true", "1", "100"},
                         {"trader", "", "true", "1", "100"},
                         {"talker", "hello", "false", "1", "100"}}},
             &ZRV_RPG_Server::setActorsFile);
        // The launcher has no prototype and no prices above zero. The pistol's attack of 5 is the
        // damage of one hit in the hit test.
        load("guns", {{{"ID", "Prototype", "Type", "Price", "Ammo", "Attack"},
                       {"pistol", "prototypes:pistol.n2", "uzi", "4 1 0", "12", "5"},
                       {"launcher", "", "projectile", "0 0 0", "3", "0"}}},
             &ZRV_RPG_Server::setGunsFile);
        // The radius of 4 governs how damage falls off. It differs on purpose from the radius of 5
        // that the explosion test gives the object's own block.
        load("explosions", {{{"ID", "Radius", "Attack"}, {"blast", "4", "60"}}}, &ZRV_RPG_Server::setExplosionsFile);
        // The velocity of 15 is the speed at which a projectile does its full attack, so a contact
        // at 7.5 does 20 of the 40.
        load("projectiles", {{{"ID", "Velocity", "Attack"}, {"rocket", "15", "40"}}}, &ZRV_RPG_Server::setProjectilesFile);
        // The subtype is read according to the type: a gun type for ammo, a gadget class for a
        // gadget, and nothing for the medikit, although its row says "rare".
        load("powerups", {{{"ID", "Type", "Prototype", "Subtype", "Price", "Amount"},
                           {"ammo_uzi", "ammo", "prototypes:ammo.n2", "uzi", "1 0 0", "30"},
                           {"medikit", "medikit", "", "rare", "2 0 0", "40"},
                           {"gadget", "gadget", "", "rare", "0 0 0", "3"}}},
             &ZRV_RPG_Server::setPowerUpsFile);
        load("zorvan", {heroFile({"150", "2"})}, &ZRV_RPG_Server::setZorvanFile);
    }

    ZRV_RPG_Server* server() { return ZRV_RPG_Server::getInstance(); }
    ZRV_RPG_Space* space() { return level->getRPGSpace(); }

    // The setter comes as a pointer to a member function, so one helper serves every kind of
    // table. The file must be written first, as the setter reads it at once. Loading again adds a
    // file under a new name and leaves the earlier one in place.
    void load(const std::string& name, const std::vector<Rows>& tables, void (ZRV_RPG_Server::*set)(const ZRV_DT_String&))
    {
        home.write("tables/" + name + ".xml", workbook(tables));
        (server()->*set)(ZRV_DT_String(("home:tables/" + name + ".xml").c_str()));
    }
    // Health and clan; maximum ammo 10 × (type + 1); holders 10, 20, 40, 80; attack bonus 0.1 × level.
    static Rows heroFile(const std::vector<std::string>& healthAndClan)
    {
        // There are 18 titles but only 16 fixed cells in the data row. The caller's two values,
        // health and clan, must fill the last two columns in that order.
        Rows rows = {{"AmmoUzi", "AmmoShotgun", "AmmoMgl", "AmmoMinigun", "AmmoRpg", "AmmoFlamethrower", "AmmoHammer",
                      "AmmoF2b", "Energy0", "Energy1", "Energy2", "Energy3", "Attack0", "Attack1", "Attack2", "Attack3",
                      "Health", "Clan"},
                     {"10", "20", "30", "40", "50", "60", "70", "80", "10", "20", "40", "80", "0", "0.1", "0.2", "0.3"}};
        rows[1].insert(rows[1].end(), healthAndClan.begin(), healthAndClan.end());
        return rows;
    }
    std::string log() const { return home.read("zorvan.log"); }

    // A plain object whose prototype holds only the given role blocks.
    ZRV_RPG_Agent* placeRole(const char* name, const std::string& roleBlocks)
    {
        // The prototype takes the object's name, so each call in a test needs a new one. The
        // result is null when the object could not be placed.
        writePrototype(name, roleBlocks);
        ZRV_GO_GameObject* object = place(name, name);
        return object ? static_cast<ZRV_RPG_Agent*>(object->getRoleAgent()) : nullptr;
    }
    ZRV_RPG_Agent* placeCharacter(const char* name, const std::string& id, const Keys& keys = {})
    {
        return placeRole(name, role("role", "character", id, keys));
    }
    // A character that physics finds, at a place.
    ZRV_RPG_Agent* placeSolidCharacter(const char* name, const std::string& id, const Keys& keys, const vector3& position)
    {
        // The solid block gives the character a collision shape, which contacts and sphere queries
        // need. The new place must then be pushed to the agents, or physics would look for the
        // sphere where the object was made.
        writePrototype(name, kSolid + role("role", "character", id, keys));
        ZRV_GO_GameObject* object = place(name, name);
        object->setTranslation(position);
        object->pushTransformToAgents();
        return static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    }
    // The values of the queued hits by victim name.
    std::map<std::string, std::vector<float>> queuedHits()
    {
        // Hits wait in the world until the next level step applies them, so this has to be read
        // before frames is called. The values of one victim stay in queue order.
        std::map<std::string, std::vector<float>> hits;
        RPG_World* world = space()->getWorld();
        for (int i = 0; i < world->getHitsNumber(); i++) {
            const RPG_Hit& hit = world->getHit(i);
            hits[ZRV_RPG_Agent::of(hit.victim.get())->GetName()].push_back(hit.value);
        }
        return hits;
    }
    ZRV_GO_Actor* placeActor(const char* name, const std::string& roleBlocks)
    {
        // The role blocks come after the actor body, so they can also select its "actor" node
        // again and add parameters to it.
        writePrototype(name, kActorBody + roleBlocks);
        return static_cast<ZRV_GO_Actor*>(place(name, name));
    }
    // The cast is unchecked, so T must match the role type that the object was placed with.
    template <class T> static T* rpg(ZRV_RPG_Agent* agent) { return static_cast<T*>(agent->getAgent()); }

    // The role blocks the object's creator keeps, inside a fresh holder.
    nRoot* savedRole(ZRV_GO_GameObject* object)
    {
        // Each call releases the holder of the previous one. A block returned earlier is gone
        // after that, so its keys must be read before the next call.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup("/test_saved"))
            earlier->Release();
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
        ZRV_PRM_Creator* creator = object->createCreator();
        EXPECT_NE(creator, nullptr);
        // The result is null when the creator has no role block, which is how a test sees that
        // there was nothing to save.
        return creator ? creator->Find("role") : nullptr;
    }
    // Expects blocks whose characteristic list holds pairs of strings, the form that keysList
    // writes.
    static std::vector<std::pair<std::string, std::string>> keysOf(nRoot* block)
    {
        std::vector<std::pair<std::string, std::string>> keys;
        const auto& list = static_cast<ZRV_PRM_Parameters*>(block)->getParam(ZRV_PRM_Parameters::P_CHARACTERISTIC).getList();
        for (const ZRV_DT_Parameter& set : list)
            keys.emplace_back(set.getList()[0].getString().Get(), set.getList()[1].getString().Get());
        return keys;
    }
};

TEST_F(RolePlayingTest, TheRoleClassesAreRegisteredWithTheirCommands)
{
    const struct { const char* module; const char* super; int own; } rows[] = {
        {"zrvrpgserver", "nroot", 8}, {"zrvrpgspace", "nroot", 7}, {"zrvrpgagent", "zrvagent", 0}};
    for (const auto& row : rows) {
        nClass* cl = nKernelServer::Instance()->FindClass(row.module);
        ASSERT_NE(cl, nullptr) << row.module;
        EXPECT_STREQ(cl->GetSuperClass()->GetName(), row.super);
        // The command list includes those of the superclass, so the difference is the number that
        // the class adds itself.
        EXPECT_EQ(int(cl->GetCmds().size() - cl->GetSuperClass()->GetCmds().size()), row.own) << row.module;
    }
}

TEST_F(RolePlayingTest, TablesReadTheirColumnsAndStopAtARepeatedId)
{
    EXPECT_EQ(server()->getActorInfo("guard").health, 60);
    EXPECT_TRUE(server()->getActorInfo("guard").dialog.IsEmpty());
    EXPECT_TRUE(server()->getActorInfo("monk").merchant);
    EXPECT_STREQ(server()->getActorInfo("monk").dialog.Get(), "monk_talk");
    const ZRV_RPG_GunInfo& pistol = server()->getGunInfo("pistol");
    EXPECT_EQ(pistol.gun_type, ZRV_RPG_Server::G_UZI);
    EXPECT_EQ(pistol.ammo, 12);
    EXPECT_EQ(pistol.attack, 5);
    EXPECT_STREQ(pistol.prototype.Get(), "prototypes:pistol.n2");
    // The cell "4 1 0" is split at its spaces into separate prices.
    EXPECT_FLOAT_EQ(pistol.prices[0], 4.0f);
    EXPECT_FLOAT_EQ(pistol.prices[1], 1.0f);
    EXPECT_TRUE(server()->getGunInfo("launcher").prototype.IsEmpty());
    EXPECT_EQ(server()->getPowerUpInfo("ammo_uzi").subtype, ZRV_RPG_Server::G_UZI);
    // The class "rare" is stored as the number 2, as getGadgetClass gives it.
    EXPECT_EQ(server()->getPowerUpInfo("gadget").subtype, 2);
    EXPECT_EQ(server()->getPowerUpInfo("medikit").subtype, 0);  // no subtype for a medikit

    // a later file adds to the table; its third row repeats the first and ends it
    load("guns2", {{{"ID", "Prototype", "Type", "Price", "Ammo", "Attack"},
                    {"rifle", "", "shotgun", "", "8", "9"},
                    {"hammer", "", "hammer", "", "20", "25"},
                    {"rifle", "", "uzi", "", "1", "1"},
                    {"mace", "", "mace", "", "1", "1"}}},
         &ZRV_RPG_Server::setGunsFile);
    // The pistol comes from the first file, so loading a second one did not clear the table.
    EXPECT_TRUE(server()->isGun("pistol"));
    EXPECT_TRUE(server()->isGun("hammer"));
    // The mace stands behind the repeated rifle, where reading has stopped.
    EXPECT_FALSE(server()->isGun("mace"));
    // The first rifle row with its attack of 9 stands, and the repeated one with 1 is dropped.
    EXPECT_EQ(server()->getGunInfo("rifle").attack, 9);
    EXPECT_NE(log().find("ZRV_RPG_Server: Gun 'rifle' is not unique!\n"), std::string::npos);

    // a medikit-only file needs no "Subtype" column
    load("powerups2", {{{"ID", "Type", "Prototype", "Price", "Amount"}, {"big_medikit", "medikit", "", "", "90"}}},
         &ZRV_RPG_Server::setPowerUpsFile);
    EXPECT_EQ(server()->getPowerUpInfo("big_medikit").amount, 90);
}

TEST_F(RolePlayingTest, WorkbooksOfTheWrongShapeOnlyLog)
{
    // Two worksheets make the whole file invalid, so even the well-formed first sheet is not read
    // and actor "a" stays unknown below.
    load("two", {{{"ID"}, {"a"}}, {{"ID"}, {"b"}}}, &ZRV_RPG_Server::setActorsFile);
    EXPECT_NE(log().find("ZRV_RPG_Server: Items file 'home:tables/two.xml' must contain exactly one table with items.\n"),
              std::string::npos);
    load("empty", {{{"ID", "Radius", "Attack"}}}, &ZRV_RPG_Server::setExplosionsFile);
    EXPECT_NE(log().find("ZRV_RPG_Server: Items list 'sheet0' is empty!\n"), std::string::npos);
    EXPECT_FALSE(server()->isActor("a"));

    // a hero file with two data rows, or with its titles alone, is refused as a whole
    Rows rows = heroFile({"300", "7"});
    // The copied row is a second data row, one more than the hero file may have.
    rows.push_back(rows[1]);
    load("zorvan2", {rows}, &ZRV_RPG_Server::setZorvanFile);
    EXPECT_NE(log().find("ZRV_RPG_Server: File 'home:tables/zorvan2.xml' with Zorvan's characteristics must contain exactly one row.\n"),
              std::string::npos);
    load("zorvan0", {{rows[0]}}, &ZRV_RPG_Server::setZorvanFile);
    EXPECT_NE(log().find("ZRV_RPG_Server: File 'home:tables/zorvan0.xml' with Zorvan's characteristics must contain exactly one row.\n"),
              std::string::npos);
    // Health 150 and clan 2 are still the values from SetUp. Neither file changed anything,
    // although the first one offered 300 and 7.
    EXPECT_EQ(server()->getZorvanCharacteristics().health, 150);
    EXPECT_EQ(server()->getZorvanCharacteristics().clan, 2);
    EXPECT_EQ(server()->getZorvanCharacteristics().getMaxAmmo(7), 80);
}

TEST_F(RolePlayingTest, NamesAreExactAndOthersGiveTheNoneValue)
{
    // A name that is not known gives a value of its own in each map: 11 for gun types, 10 for
    // powers, and 0 for power-up types and gadget classes. Matching respects case, so "Uzi" and
    // "Ammo" are unknown, and "speed" fails for powers.
    const struct { int (*map)(const ZRV_DT_String&); const char* name; int value; } cases[] = {
        {ZRV_RPG_Server::getGunType, "f2b", 7},       {ZRV_RPG_Server::getGunType, "projectile", 10},
        {ZRV_RPG_Server::getGunType, "Uzi", 11},      {ZRV_RPG_Server::getPowerUpType, "energy", 4},
        {ZRV_RPG_Server::getPowerUpType, "Ammo", 0},  {ZRV_RPG_Server::getPowerType, "StopTime", 6},
        {ZRV_RPG_Server::getPowerType, "Aiming", 9},  {ZRV_RPG_Server::getPowerType, "Energy", 10},
        {ZRV_RPG_Server::getPowerType, "speed", 10},  {ZRV_RPG_Server::getGadgetClass, "rare", 2},
        {ZRV_RPG_Server::getGadgetClass, "gold", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map(ZRV_DT_String(c.name)), c.value) << c.name;
}

TEST_F(RolePlayingTest, RandomNumbersRunFromOneToN)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; i++) {
        EXPECT_EQ(server()->random(1), 1);
        // Draws from 1 to 20 less 10 run from -9 to 10, which makes 20 different values. With 2000
        // draws the chance of missing one of them is negligible, so the test can ask for the
        // complete set.
        seen.insert(server()->random(20) - 10);
    }
    EXPECT_EQ(*seen.begin(), -9);
    EXPECT_EQ(*seen.rbegin(), 10);
    EXPECT_EQ(seen.size(), 20u);
}

TEST_F(RolePlayingTest, NewAgentsTakeTheirTableRowThenTheirRoleKeys)
{
    // Role keys override the row: health 45 replaces 60 as the current value while the maximum
    // stays 60, and clan 3 replaces 2. The letter after 45 is ignored, and the semicolon separates
    // the items.
    ZRV_RPG_Agent* guard = placeCharacter("guard1", "guard", {{"health", "45x"}, {"clan", "3"}, {"inventory", "key;map"}});
    auto* c = rpg<RPG_Character>(guard);
    EXPECT_EQ(c->getMaxHealth(), 60);
    EXPECT_EQ(c->getHealth(), 45);
    EXPECT_EQ(c->getClan(), 3);
    ASSERT_EQ(c->getItemsNumber(), 2);
    EXPECT_STREQ(c->getItem(1).Get(), "map");
    // The link has to work both ways: from the agent to its game object and from the inner
    // character back to the agent, which hits use to find their victim.
    EXPECT_EQ(guard->getGameObject(), level->findGameObject("guard1"));
    EXPECT_EQ(ZRV_RPG_Agent::of(c), guard);

    // Both keys win over the pistol's row, which says 12 rounds and "uzi".
    auto* gun = rpg<RPG_Gun>(placeRole("gun1", role("role", "gun", "pistol", {{"maxammo", "40"}, {"guntype", "rpg"}})));
    EXPECT_EQ(gun->getMaxAmmo(), 40);
    EXPECT_EQ(gun->getAmmo(), 40);  // without "ammo" a gun is full
    EXPECT_EQ(gun->getGunType(), ZRV_RPG_Server::G_RPG);
    // With an "ammo" key the gun starts with those 3 rounds and not full.
    EXPECT_EQ(rpg<RPG_Gun>(placeRole("gun2", role("role", "gun", "pistol", {{"ammo", "3"}})))->getAmmo(), 3);

    // For ammo only the gun type decides the subtype. The gadget type is ignored even though it
    // comes later in the list.
    auto* powerup = rpg<RPG_PowerUp>(placeRole("pu", role("role", "powerup", "ammo_uzi", {{"guntype", "mgl"}, {"gadgettype", "rare"}})));
    EXPECT_EQ(powerup->getSubtype(), ZRV_RPG_Server::G_MGL);
    EXPECT_EQ(powerup->getAmount(), 30);
    // The key replaces the table's radius of 4. The next object, without keys, shows the table's
    // own attack.
    EXPECT_FLOAT_EQ(rpg<RPG_Explosion>(placeRole("bang", role("role", "explosion", "blast", {{"radius", "2.5"}})))->getRadius(), 2.5f);
    EXPECT_EQ(rpg<RPG_Explosion>(placeRole("bang2", role("role", "explosion", "blast")))->getAttack(), 60);
    EXPECT_FLOAT_EQ(rpg<RPG_Projectile>(placeRole("shot", role("role", "projectile", "rocket")))->getVelocity(), 15.0f);
    EXPECT_STREQ(rpg<RPG_Item>(placeRole("key", role("role", "item", "", {{"name", "key"}})))->getName().Get(), "key");

    // The three words share one class and differ only in the kind they store.
    const struct { const char* word; int kind; } uses[] = {{"trigger", 0}, {"usepoint", 1}, {"plant", 2}};
    for (const auto& use : uses)
        EXPECT_EQ(rpg<RPG_UsePoint>(placeRole(use.word, role("role", use.word, "")))->getKind(), use.kind) << use.word;
}

TEST_F(RolePlayingTest, TheHeroTakesTheHeroFileThePowersGridAndItsSavedPowers)
{
    // The values start at row 1 and column 1: power p stands in row p + 1. Columns 1 to 4 are the
    // durations for levels 0 to 3, columns 13 to 16 the strings.
    Rows grid(10, std::vector<std::string>(17, "0"));
    for (int power = 0; power < 9; power++)
        for (int level = 0; level < 4; level++) {
            // Each cell gets a number that no other duration has, so a mixed-up row or column
            // shows. Power 5 at level 2 gives 10 + 5 * 4 + 2 = 32.
            grid[power + 1][1 + level] = std::to_string(10 + power * 4 + level);
            grid[power + 1][13 + level] = "fx" + std::to_string(power) + "_" + std::to_string(level);
        }
    // Between durations and strings lie two more groups of four, from column 5 and from column 9,
    // whose use depends on the power. The shield is power 3, so row 4, and level 2 of the first
    // group is column 5 + 2 = 7.
    grid[4][7] = "45";                // shield absorption, level 2
    // Teleport is power 4, so row 5, and level 1 of the second group is column 9 + 1 = 10.
    grid[5][10] = "0.5";              // teleport minimum, level 1
    grid[6][8] = "mind_blast_3";      // attack explosion, level 3
    grid[9][5] = "3";                 // regeneration, level 0
    load("powers", {grid}, &ZRV_RPG_Server::setPowersFile);
    EXPECT_STREQ(server()->getZorvanCharacteristics().getPowerString(8, 3).Get(), "fx8_3");

    // A saved power is its level, and for an active one also its time and the absorption left,
    // joined by semicolons. The cloaking entry holds a level alone, so that power comes back
    // inactive.
    ZRV_RPG_Agent* agent = placeRole("hero", role("role", "zorvan", "", {{"powershield", "2;4.5;30"}, {"powercloaking", "1"},
                                                                         {"capsules", "50"}, {"energy", "2"}, {"ammorpg", "7"}}));
    auto* z = rpg<RPG_Zorvan>(agent);
    EXPECT_EQ(z->getMaxHealth(), 150);
    EXPECT_EQ(z->getClan(), 2);
    EXPECT_EQ(z->getMaxAmmo(4), 50);
    EXPECT_EQ(z->getAmmo(4), 7);
    EXPECT_FLOAT_EQ(z->getAttackBonusValue(3), 0.3f);
    // The 50 capsules are cut to the holder size of energy level 2, although "capsules" stands
    // before "energy" in the list.
    EXPECT_EQ(z->getCapsules(), 40);  // the holder of energy level 2
    EXPECT_DOUBLE_EQ(z->getPower(5)->getDuration(2), 32.0);
    EXPECT_STREQ(z->getPower(2)->getString(1).Get(), "fx2_1");
    EXPECT_EQ(z->getPower(3)->getShieldAbsorption(2), 45);
    EXPECT_FLOAT_EQ(z->getPower(4)->getTeleportMinimum(1), 0.5f);
    EXPECT_STREQ(z->getPower(5)->getAttackExplosionId(3).Get(), "mind_blast_3");

    RPG_PowerShield* shield = z->getShieldPower();
    EXPECT_EQ(shield->getLevel(), 2);
    EXPECT_TRUE(shield->isActive());
    EXPECT_DOUBLE_EQ(shield->getTime(), 4.5);
    // The remaining 30 come from the saved key and not from the table, which allows 45 at this
    // level.
    EXPECT_EQ(shield->getRemainingAbsorption(), 30);
    EXPECT_EQ(z->getPower(2)->getLevel(), 1);
    EXPECT_FALSE(z->getPower(2)->isActive());
}

TEST_F(RolePlayingTest, FriendsAreDecidedByTheAttackerOrTheWeaponsOwner)
{
    ZRV_RPG_Agent* clan3 = placeCharacter("a3", "guard", {{"clan", "3"}});
    ZRV_RPG_Agent* clan3b = placeCharacter("b3", "guard", {{"clan", "3"}});
    ZRV_RPG_Agent* clan4 = placeCharacter("a4", "guard", {{"clan", "4"}});
    ZRV_RPG_Agent* merchant = placeCharacter("trader", "trader");
    ZRV_RPG_Agent* gun = placeRole("loose", role("role", "gun", "pistol"));
    ZRV_RPG_Agent* owned = placeRole("owned", role("role", "gun", "pistol"));
    // The owner is the first argument and the owned agent the second.
    server()->setOwner(clan4, owned);
    EXPECT_EQ(server()->getOwnerObject(owned), clan4);
    // A merchant is a friend on either side of the question, whatever the clans are. A gun without
    // owner is nobody's friend, while an owned one is judged by its owner: the gun of clan 4 is
    // friendly to clan 4 and not to clan 3.
    const struct { ZRV_RPG_Agent* a; ZRV_RPG_Agent* b; bool friends; } cases[] = {
        {gun, clan3, false},    {merchant, clan4, true}, {clan3, clan3b, true}, {clan3, clan4, false},
        {clan3, merchant, true}, {clan3, gun, false},    {owned, clan4, true},  {owned, clan3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server()->areFriends(c.a, c.b), c.friends) << c.a->GetName() << " " << c.b->GetName();

    // An owner that cannot own leaves the earlier owner in place. Only a null owner clears it.
    server()->setOwner(gun, owned);  // a gun owns nothing
    EXPECT_EQ(server()->getOwnerObject(owned), clan4);
    server()->setOwner(nullptr, owned);
    EXPECT_EQ(server()->getOwnerObject(owned), nullptr);
}

TEST_F(RolePlayingTest, HitsReachTheActorAndAKillCountsAndLeavesTheWorld)
{
    ZRV_GO_Actor* guard = placeActor("guard", role("role", "character", "guard"));
    ZRV_RPG_Agent* gun = placeRole("gun", role("role", "gun", "pistol"));
    ZRV_RPG_Agent* victim = static_cast<ZRV_RPG_Agent*>(guard->getRoleAgent());
    EXPECT_EQ(space()->getLivingEnemiesNumber(), 1);
    // The hit is only queued here. The following frame applies the pistol's attack of 5, so 60
    // becomes 55, and starts the actor's hit animation.
    server()->addHit(gun, victim);
    frames(1);
    EXPECT_EQ(server()->getHealth(victim), 55);
    EXPECT_EQ(server()->getMaxHealth(victim), 60);
    // An agent that is no character has no health to report and gives 0.
    EXPECT_EQ(server()->getHealth(gun), 0);
    EXPECT_TRUE(guard->getAnimEditor()->getTrack(ZRV_GO_Actor::T_HIT)->isPlaying());

    // the killing hit: the second hit of the frame finds its victim gone
    ZRV_RPG_Agent* rocket = placeRole("rocket", role("role", "projectile", "rocket", {{"attack", "100"}}));
    // The value is the speed at the hit. 30 is above the table's 15, so the attack of 100 counts
    // in full and exceeds the 55 health left.
    server()->addHit(rocket, victim, 30.0f);
    server()->addHit(gun, victim);
    frames(1);
    EXPECT_FALSE(guard->isAlive());
    // The agent goes with the kill, so the victim pointer must not be used from here on.
    EXPECT_EQ(guard->getRoleAgent(), nullptr);
    EXPECT_EQ(space()->getKilledEnemiesNumber(), 1);
    EXPECT_EQ(space()->getLivingEnemiesNumber(), 0);
    // The total counts the enemies met, killed ones included, so it stays 1 while the living drop
    // to 0.
    EXPECT_EQ(space()->getEnemiesNumber(), 1);
    EXPECT_EQ(space()->getWorld()->getHitsNumber(), 0);
}

TEST_F(RolePlayingTest, MerchantsAndCharactersWithADialogAreNoEnemies)
{
    placeCharacter("monk", "monk");
    placeCharacter("trader", "trader");
    placeCharacter("talker", "talker");
    // The table row would make this one an enemy. The role key turns it into a merchant, so the
    // count has to use the agent's final values and not the row.
    placeCharacter("turncoat", "guard", {{"merchant", "true"}});
    placeCharacter("guard", "guard");
    EXPECT_EQ(space()->getNonEnemiesNumber(), 4);
    EXPECT_EQ(space()->getLivingEnemiesNumber(), 1);
    // Releasing the four must not lower the number of living enemies, to which they never
    // belonged.
    for (const char* name : {"monk", "trader", "talker", "turncoat"})
        level->releaseGameObject(level->findGameObject(name));
    EXPECT_EQ(space()->getLivingEnemiesNumber(), 1);
    level->releaseGameObject(level->findGameObject("guard"));
    EXPECT_EQ(space()->getLivingEnemiesNumber(), 0);

    // restored kills count as enemies met
    space()->setKilledEnemiesNumber(5);
    space()->close();
    ASSERT_TRUE(space()->open());
    for (const char* name : {"g1", "g2", "g3"})
        placeCharacter(name, "guard");
    // Five restored kills and three guards make 8. The guard that was released before the space
    // closed no longer counts.
    EXPECT_EQ(space()->getEnemiesNumber(), 8);
}

TEST_F(RolePlayingTest, OwnersNamedByRoleKeysAreResolvedInTheNextStep)
{
    ZRV_RPG_Agent* guard = placeCharacter("guard", "guard");
    // The key only names the owner. The name is looked up in the next step, so the gun has no
    // owner until a frame has run.
    ZRV_RPG_Agent* gun = placeRole("gun", role("role", "gun", "pistol", {{"owner", "guard"}}));
    // No object has this name, so the projectile simply stays without an owner.
    ZRV_RPG_Agent* stray = placeRole("stray", role("role", "projectile", "rocket", {{"owner", "nobody"}}));
    placeRole("crate", role("role", "item", ""));
    ZRV_RPG_Agent* shot = placeRole("shot", role("role", "projectile", "rocket", {{"owner", "crate"}}));
    EXPECT_EQ(server()->getOwnerObject(gun), nullptr);
    frames(1);
    EXPECT_EQ(server()->getOwnerObject(gun), guard);
    EXPECT_EQ(server()->getOwnerObject(stray), nullptr);
    EXPECT_EQ(server()->getOwnerObject(shot), nullptr);  // an item owns nothing

    // Copies the gun's owner to the shot. The gun itself does not become the owner, so the result
    // is the guard.
    server()->shareOwner(gun, shot);
    EXPECT_EQ(server()->getOwnerObject(shot), guard);
}

TEST_F(RolePlayingTest, PickingUpAndDropping)
{
    ZRV_RPG_Agent* hero = placeRole("hero", role("role", "zorvan", ""));
    ZRV_RPG_Agent* guard = placeCharacter("guard", "guard");
    ZRV_RPG_Agent* key = placeRole("key", role("role", "item", "", {{"name", "key"}}));
    ZRV_RPG_Agent* ammo = placeRole("ammo", role("role", "powerup", "ammo_uzi"));
    ZRV_RPG_Agent* gun = placeRole("gun", role("role", "gun", "pistol"));
    EXPECT_TRUE(server()->canPickObject(key));
    EXPECT_TRUE(server()->canPickObject(ammo));
    EXPECT_FALSE(server()->canPickObject(gun));

    // The power-up holds 30 rounds, but the hero's limit for this gun is 10, so neither pick can
    // bring him above that.
    server()->pickObject(hero, ammo);
    server()->pickObject(hero, ammo);
    EXPECT_EQ(rpg<RPG_Zorvan>(hero)->getAmmo(0), 10);  // at most the hero file's maximum
    EXPECT_FALSE(server()->canPickObject(ammo));
    server()->pickObject(guard, key);
    // The inventory holds the item's "name" key, which here is the same word as the object's name.
    EXPECT_TRUE(rpg<RPG_Character>(guard)->hasItem("key"));
    // Only the owner can drop an object, so the hero's attempt changes nothing.
    server()->dropObject(hero, key);  // not the owner
    EXPECT_EQ(server()->getOwnerObject(key), guard);
    server()->dropObject(guard, key);
    EXPECT_EQ(server()->getOwnerObject(key), nullptr);
}

TEST_F(RolePlayingTest, EnemyLootSharesThePoolAmongTheLivingEnemies)
{
    // Each draw takes from a fresh pool line; the pieces of that line are counted.
    int line = 0;
    // The counter is captured by reference, so ids never repeat between calls and each draw starts
    // with a full line of its own. Earlier lines still hold stock and drop as well, hence the
    // comparison with the id when pieces are counted.
    const auto drops = [this, &line](int stock, int draws) {
        std::set<int> counts;
        for (int i = 0; i < draws; i++) {
            const ZRV_DT_String id = nString::Printf("loot%d", line++);
            space()->addEnemyItem(id, stock, stock);
            nArray<ZRV_DT_String> out;
            space()->dropEnemyItems(out);
            int pieces = 0;
            for (const ZRV_DT_String& dropped : out)
                pieces += dropped == id ? 1 : 0;
            // The new line is the last in the pool, and its stock must fall by exactly the pieces
            // that were dropped.
            EXPECT_EQ(space()->getEnemyItem(space()->getEnemyItemsNumber() - 1).stock, stock - pieces);
            counts.insert(pieces);
        }
        return counts;
    };
    EXPECT_EQ(drops(7, 3), std::set<int>({7}));  // nobody left to share with

    for (const char* name : {"g1", "g2", "g3"})
        placeCharacter(name, "guard");
    // Three enemies share 7 pieces, a little over 2 each, and a draw varies around that between 1
    // and 4. Both ends have to show up in the 300 draws.
    std::set<int> seven = drops(7, 300);
    EXPECT_EQ(*seven.begin(), 1);
    EXPECT_EQ(*seven.rbegin(), 4);
    // With fewer pieces than enemies a draw may also come out empty.
    EXPECT_EQ(drops(1, 300), std::set<int>({0, 1}));

    // Only one of the three guards is left after these releases, which makes the next draws those
    // of the last enemy.
    level->releaseGameObject(level->findGameObject("g2"));
    level->releaseGameObject(level->findGameObject("g3"));
    std::set<int> last = drops(10, 300);  // the last enemy: 10 − 9 up to all of them
    EXPECT_EQ(*last.begin(), 1);
    EXPECT_EQ(*last.rbegin(), 10);
}

TEST_F(RolePlayingTest, TheItemsFileFillsThePoolsAndTheSpaceSavesWhatChanged)
{
    home.write("tables/items.xml", workbook({{{"ID", "Source", "Swing", "Max"},
                                              {"pistol", "shop", "1.7 -2 3", "2"},
                                              {"medikit", "enemy", "", "4"}}}));
    // The pools are filled when the space opens, so it has to be closed before the file is named
    // and then opened again.
    space()->close();
    space()->setItemsFile("home:tables/items.xml");
    ASSERT_TRUE(space()->open());
    ASSERT_EQ(space()->getShopItemsNumber(), 1);
    ASSERT_EQ(space()->getEnemyItemsNumber(), 1);
    EXPECT_FLOAT_EQ(space()->getShopItem(0).swing.x, 1.7f);
    // The stock starts at the "Max" column.
    EXPECT_EQ(space()->getEnemyItem(0).stock, 4);
    space()->setParam("metmonk", ZRV_DT_Parameter(false));
    space()->setParam("opened", ZRV_DT_Parameter(true));
    // Setting a name again replaces its value but keeps its first place, so "metmonk" is saved
    // before "opened".
    space()->setParam("metmonk", ZRV_DT_Parameter(true));

    const std::string file = home.path() + "/saved_rpg.n2";
    // At this point no stock has changed and there are no kills, so the save holds the name of the
    // items file, without pools or a kill count.
    ASSERT_TRUE(space()->SaveAs(file.c_str()));
    std::string text = home.read("saved_rpg.n2");
    EXPECT_NE(text.find("setitemsfile"), std::string::npos);
    EXPECT_EQ(text.find("addshopitems"), std::string::npos);  // untouched stocks come from the file
    EXPECT_LT(text.find("'metmonk', 'bool', 'true'"), text.find("'opened', 'bool', 'true'"));
    EXPECT_EQ(text.find("setkilledenemiesnumber"), std::string::npos);

    // Two pistols are in stock, so the third request finds none and reports false.
    EXPECT_TRUE(space()->takeShopItem(0));
    EXPECT_TRUE(space()->takeShopItem(0));
    EXPECT_FALSE(space()->takeShopItem(0));
    space()->countKill();
    ASSERT_TRUE(space()->SaveAs(file.c_str()));
    text = home.read("saved_rpg.n2");
    // The numbers are the maximum 2, the stock 0 and the swing, whose 1.7 is written as the whole
    // number 1.
    EXPECT_NE(text.find("call('addshopitems', 'pistol', 2, 0, 1, -2, 3)"), std::string::npos) << text;
    // One changed stock is enough to write both pools: the enemy pool appears too, still at 4 of
    // 4.
    EXPECT_NE(text.find("call('addenemyitems', 'medikit', 4, 4)"), std::string::npos);
    EXPECT_NE(text.find("call('setkilledenemiesnumber', 1)"), std::string::npos);

    // saved pools win over the file
    ASSERT_TRUE(lua("local s = new('zrvrpgspace', '/test_level/rpg') s:addenemyitems('ammo', 3, 1) s:setitemsfile('home:tables/items.xml')"));
    auto* restored = static_cast<ZRV_RPG_Space*>(nKernelServer::Instance()->Lookup("/test_level/rpg"));
    ASSERT_TRUE(restored->open());
    // The items file lists a pistol for the shop. It is not taken in, because the script had
    // already added a pool line before the space was opened.
    EXPECT_EQ(restored->getShopItemsNumber(), 0);
    EXPECT_EQ(restored->getEnemyItem(0).stock, 1);
    restored->Release();
}

TEST_F(RolePlayingTest, TheServerForwardsNamedBooleansToTheActiveLevel)
{
    // A name that was never set counts as absent, which is different from being set to false.
    EXPECT_FALSE(server()->isParam("metmonk"));
    ASSERT_TRUE(lua("lookup('" + std::string(space()->GetFullName().Get()) + "'):setparam('metmonk', 'bool', 'true')"));
    EXPECT_TRUE(server()->isParam("metmonk"));
    EXPECT_TRUE(server()->getParam("metmonk").getBool());
    // Writing through the server must reach the space itself, so the value is read back there.
    server()->setParam("metmonk", ZRV_DT_Parameter(false));
    EXPECT_FALSE(space()->getParam("metmonk").getBool());
}

TEST_F(RolePlayingTest, AnAgentWritesOnlyWhatDiffersFromTheTables)
{
    placeRole("hero", role("role", "zorvan", ""));
    ZRV_GO_GameObject* hero = level->findGameObject("hero");
    EXPECT_EQ(savedRole(hero), nullptr);  // every value at its default
    // A single changed value is enough to bring the block into being.
    rpg<RPG_Zorvan>(static_cast<ZRV_RPG_Agent*>(hero->getRoleAgent()))->addAmmo(1, 5);
    nRoot* block = savedRole(hero);
    ASSERT_NE(block, nullptr);
    const auto keys = keysOf(block);
    // The block is complete once it exists: all 25 keys are written, those at their defaults
    // included.
    ASSERT_EQ(keys.size(), 25u);
    EXPECT_EQ(keys[0], std::make_pair(std::string("health"), std::string("150")));
    EXPECT_EQ(keys[2], std::make_pair(std::string("ammoshotgun"), std::string("5")));
    // A power that no key has set is written as level -1.
    EXPECT_EQ(keys[9], std::make_pair(std::string("powerspeed"), std::string("-1")));
    EXPECT_EQ(keys[24].first, "inventory");

    placeRole("pistol", role("role", "gun", "pistol"));
    EXPECT_EQ(savedRole(level->findGameObject("pistol")), nullptr);

    ZRV_RPG_Agent* guard = placeCharacter("guard", "guard");
    rpg<RPG_Character>(guard)->addItem("key");
    block = savedRole(level->findGameObject("guard"));
    ASSERT_NE(block, nullptr);
    // Only the inventory changed, yet health and clan are written as well with their table values.
    EXPECT_EQ(keysOf(block), (std::vector<std::pair<std::string, std::string>>{{"health", "60"}, {"clan", "2"}, {"inventory", "key"}}));
}

TEST_F(RolePlayingTest, KeysTheRoleDoesNotWriteSurviveTheSave)
{
    // A character writes health, clan and inventory itself. "merchant" and "dialog" are not among
    // them and have to be carried over from the creator the object was made from.
    ZRV_RPG_Agent* trader = placeCharacter("trader", "guard", {{"merchant", "1"}, {"dialog", "hello"}, {"clan", "3"}});
    rpg<RPG_Character>(trader)->addItem("key");
    const auto keys = keysOf(savedRole(level->findGameObject("trader")));
    // The role's own keys come first, then the carried ones in their old order. The clan appears
    // once, with its present value.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{
                        {"health", "60"}, {"clan", "3"}, {"inventory", "key"}, {"merchant", "1"}, {"dialog", "hello"}}));
}

TEST_F(RolePlayingTest, AnActorsGunsAreSubAgentsThatItOwnsAndSavesWithIt)
{
    const int agents_before = space()->getAgentsNumber();
    // The names "pistol" and "rifle" match the guns in the two holders of the actor body. The
    // rifle's agent takes its values from the "launcher" row.
    ZRV_GO_Actor* actor = placeActor("soldier", roleList(role("character", "character", "guard") + role("pistol", "gun", "pistol") +
                                                        role("rifle", "gun", "launcher")));
    auto* main = static_cast<ZRV_RPG_Agent*>(actor->getRoleAgent());
    ASSERT_NE(main, nullptr);
    auto* pistol = static_cast<ZRV_RPG_Agent*>(main->Find("pistol"));
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(server()->getOwnerObject(pistol), main);
    // The guns are child nodes of the main agent and stand for no game object of their own.
    EXPECT_EQ(pistol->getGameObject(), nullptr);
    // Only the main agent is counted in the space, although the prototype describes three.
    EXPECT_EQ(space()->getAgentsNumber(), agents_before + 1);

    rpg<RPG_Gun>(pistol)->setAmmo(1);
    nRoot* list = savedRole(actor);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (nRoot* child = list->GetHead(); child; child = child->GetSucc())
        names.push_back(child->GetName());
    // All three roles are written in their original order, also the character, whose values did
    // not change.
    EXPECT_EQ(names, (std::vector<std::string>{"character", "pistol", "rifle"}));
    // The pistol's list holds nothing but the changed ammunition, while the rifle's second key
    // names the actor as owner.
    EXPECT_EQ(keysOf(list->Find("pistol")), (std::vector<std::pair<std::string, std::string>>{{"ammo", "1"}}));
    EXPECT_EQ(keysOf(list->Find("rifle"))[1], std::make_pair(std::string("owner"), std::string("soldier")));

    RPG_Agent* gunAgent = pistol->getAgent();
    // The reference notices when the gun's inner agent is destroyed, which must happen together
    // with the actor.
    nRef<RPG_Agent> watch(gunAgent);
    level->releaseGameObject(actor);
    EXPECT_FALSE(watch.isvalid());
}

// ---- hits of projectiles and explosions, loot, the health bar ----

TEST_F(RolePlayingTest, AProjectileHurtsTheFirstNonFriendOfItsFirstContactStepOnly)
{
    // The shooter has no collision shape. It only lends the projectile its clan, through the owner
    // set below.
    ZRV_RPG_Agent* owner = placeCharacter("shooter", "guard", {{"clan", "3"}});
    ZRV_RPG_Agent* ally = placeSolidCharacter("ally", "guard", {{"clan", "3"}}, vector3(20.0f, 0.5f, 0.0f));
    ZRV_RPG_Agent* enemy = placeSolidCharacter("enemy", "guard", {{"clan", "4"}}, vector3(22.0f, 0.5f, 0.0f));
    writePrototype("wall", kSolid);
    ZRV_GO_GameObject* wall = place("wall", "wall");
    const auto contact = [](ZRV_GO_GameObject* object) {
        return static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
    };
    struct Case
    {
        std::vector<std::vector<ZRV_GO_GameObject*>> steps;  // the partners of each contact step
        bool enemy_hit;
    };
    ZRV_GO_GameObject* a = ally->getGameObject();
    ZRV_GO_GameObject* e = enemy->getGameObject();
    // In the first case ally, wall and enemy touch in the same step, so the search passes over the
    // first two and finds the enemy. In the others the first step holds only the ally or the wall,
    // which uses up the one chance before the enemy comes.
    const Case cases[] = {
        {{{a, wall, e}}, true},
        {{{a}, {e}}, false},
        {{{wall}, {e}}, false},
    };
    // A grenade does not explode on contact, so the same projectile survives for a second step.
    writePrototype("bolt", "new('zrvprmprojectile', 'projectile')\nsel('projectile')\ncall('setparamstring', 'type', 'grenade')\nsel('..')\n" +
                               std::string(R"(
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'radius', 0.1)
sel('..')
new('zrvprmbody', 'body')
sel('body')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'radius', 0.1)
call('setparamfloat', 'mass', 1)
sel('..')
)") + role("role", "projectile", "rocket"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const nString name = nString::Printf("bolt%d", n++);
        ZRV_GO_GameObject* bolt = place(name.Get(), "bolt");
        bolt->setTranslation(vector3(6.0f, 3.0f, 6.0f));
        bolt->pushTransformToAgents();
        server()->setOwner(owner, static_cast<ZRV_RPG_Agent*>(bolt->getRoleAgent()));
        ZRV_PHY_Agent* agent = contact(bolt);
        for (const auto& partners : c.steps) {
            // The speed at the contact becomes the value of the hit, so it is set again before
            // every step.
            agent->setLinearVelocity(vector3(0.0f, 0.0f, 7.5f));
            // Without this the partners of the previous step would still be listed and the steps
            // could not be told apart.
            agent->clearContactPartners();
            for (ZRV_GO_GameObject* partner : partners)
                agent->addContactPartner(contact(partner));
            agent->setFlags(ZRV_PHY_Agent::COLLIDED);
            frameNumber++;
            // The object is updated directly and not by a level frame, which would already have
            // applied the queued hits.
            bolt->update(frameNumber * 0.02, 0.02, frameNumber);
        }
        const auto hits = queuedHits();
        EXPECT_EQ(hits.count("ally"), 0u);
        ASSERT_EQ(hits.count("enemy"), c.enemy_hit ? 1u : 0u);
        if (!c.enemy_hit)
            continue;
        EXPECT_EQ(hits.at("enemy"), std::vector<float>({7.5f}));
        // The frame applies the hit: 7.5 of 15 is half the speed, so 20 of 40 damage, and 60
        // becomes 40. It also empties the queue for the next case.
        frames(1);
        EXPECT_EQ(server()->getHealth(enemy), 40);  // half the table's velocity: half its attack of 40
        EXPECT_EQ(server()->getHealth(ally), 60);
    }
}

TEST_F(RolePlayingTest, AnExplosionHitsTheNonFriendsOfItsOwnerInRangeWithTheirDistance)
{
    home.write("models/fx/sparks.n2", kSparks);
    writePrototype("bang", "new('zrvprmexplosion', 'explosion')\nsel('explosion')\n"
                           "call('setparamstring', 'model', 'models:fx/sparks.n2')\ncall('setparamfloat', 'radius', 5)\nsel('..')\n" +
                               role("role", "explosion", "blast"));
    const vector3 centre(30.0f, 0.5f, 30.0f);
    ZRV_RPG_Agent* owner = placeCharacter("bomber", "guard", {{"clan", "3"}});
    placeSolidCharacter("near", "guard", {{"clan", "4"}}, centre + vector3(1.5f, 0.0f, 0.0f));
    placeSolidCharacter("far", "guard", {{"clan", "4"}}, centre + vector3(0.0f, 0.0f, -3.5f));
    // Its sphere of radius 0.5 begins 5.5 from the centre, just beyond the query's radius of 5.
    placeSolidCharacter("out", "guard", {{"clan", "4"}}, centre + vector3(6.0f, 0.0f, 0.0f));
    ZRV_RPG_Agent* ally = placeSolidCharacter("ally", "guard", {{"clan", "3"}}, centre + vector3(-2.0f, 0.0f, 0.0f));

    // the distances that the blast's query lists
    std::map<std::string, float> listed;
    ZRV_PHY_Server::HitArray query;
    // The same query is made beforehand with the blast's centre and radius, so the expected hit
    // values are the distances that physics itself reports and need no assumption about how it
    // measures them.
    ZRV_PHY_Server::getInstance()->getSphereCollisions(level->getPhysicalSpace(), centre, 5.0f, query);
    for (const ZRV_PHY_Server::Hit& hit : query)
        listed[hit.object->GetName()] = hit.distance;
    ASSERT_EQ(listed.count("out"), 0u);
    ASSERT_LT(listed.at("near"), listed.at("far"));

    // The owned blast has to come first. It spares the ally, so his health is still 60 when the
    // one without an owner hits him, and the final check sees the damage of one blast.
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        auto* bang = static_cast<ZRV_GO_Explosion*>(place(owned ? "bang1" : "bang2", "bang"));
        bang->setTranslation(centre);
        bang->pushTransformToAgents();
        if (owned)
            server()->setOwner(owner, static_cast<ZRV_RPG_Agent*>(bang->getRoleAgent()));
        bang->detonate();
        auto hits = queuedHits();
        EXPECT_EQ(hits["near"], std::vector<float>({listed.at("near")}));
        EXPECT_EQ(hits["far"], std::vector<float>({listed.at("far")}));
        EXPECT_EQ(hits.count("out"), 0u);
        EXPECT_EQ(hits.count("ally"), owned ? 0u : 1u);
        // Applies the queued hits and clears them, so the second round counts only its own.
        frames(1);
    }
    // the damage falls off over the table's radius of 4 from its attack of 60
    EXPECT_EQ(server()->getHealth(ally), 60 - int((1.0f - n_saturate(listed.at("ally") / 4.0f)) * 60.0f));
    // This makes sure that the ally lost health at all. From a distance of 4 upwards the formula
    // above gives no damage and would hold without any effect.
    EXPECT_LT(server()->getHealth(ally), 60);
}

TEST_F(RolePlayingTest, ADyingEnemyDropsItsLootFromTheEnemyPoolOnce)
{
    // The guns and power-ups tables refer to these two files, from which the dropped objects are
    // made.
    writePrototype("ammo", role("role", "powerup", "ammo_uzi"));
    writePrototype("pistol", role("role", "gun", "pistol"));
    ZRV_GO_Actor* guard = placeActor("guard", role("role", "character", "guard"));
    guard->setTranslation(vector3(6.0f, 0.0f, 6.0f));
    guard->pushTransformToAgents();
    // the only living enemy gets at least its share, never more than the stock
    space()->addEnemyItem("ammo_uzi", 1, 1);
    // The medikit's row names no prototype, so its stock is used up without an object appearing.
    space()->addEnemyItem("medikit", 1, 1);  // a power-up without prototype
    space()->addEnemyItem("pistol", 1, 1);
    space()->addEnemyItem("letter", 1, 1);  // in no table

    // The loot is taken inside die, so the pool can be checked without running a frame.
    guard->die();
    for (int i = 0; i < space()->getEnemyItemsNumber(); i++)
        EXPECT_EQ(space()->getEnemyItem(i).stock, 0) << i;
    space()->addEnemyItem("pistol", 1, 1);
    guard->die();  // dead already: no second loot
    // Four lines were in the pool before, so the one added after the death has index 4, and it
    // must still be full.
    EXPECT_EQ(space()->getEnemyItem(4).stock, 1);
    std::vector<std::string> prototypes;
    for (nRoot* child = level->getSceneNode()->GetHead(); child; child = child->GetSucc()) {
        auto* object = static_cast<ZRV_GO_GameObject*>(child);
        // Dropped objects have automatic names with this beginning. Everything else in the level
        // is skipped.
        if (std::string(object->GetName()).rfind("item(auto", 0) != 0)
            continue;
        prototypes.push_back(object->getPrototype()->GetName());
        vector3 away = object->getPosition() - guard->getPosition();
        // The drop distance applies on the ground, so the difference in height is left out.
        away.y = 0.0f;
        EXPECT_NEAR(away.len(), guard->getDropDistance(), 1e-3f);
    }
    EXPECT_EQ(prototypes, (std::vector<std::string>{"ammo", "pistol"}));
}

TEST_F(RolePlayingTest, TheHealthBarOffsetTurnsWithTheActorButIgnoresItsScale)
{
    // The bar only needs a visible model, so the humanoid serves here as well.
    writePrototype("bar", "new('zrvprmvisual', 'visual')\nsel('visual')\n"
                          "call('setparamstring', 'type', 'visible')\n"
                          "call('setparamstring', 'model', 'models:humanoid/humanoid.n2')\nsel('..')\n");
    // The role block ends at the top level, so the actor node can be selected once more to add the
    // bar's offset and its prototype.
    ZRV_GO_Actor* guard = placeActor("guard", role("role", "character", "guard") +
                                                  "sel('actor')\ncall('setparamvector3', 'position', 1, 2, 0)\n"
                                                  "call('setparamstring', 'prototype2', 'prototypes:bar.n2')\nsel('..')\n");
    ASSERT_NE(guard, nullptr);
    // The bar is placed by the actor itself and found by its automatic name, number 0 being the
    // first.
    ZRV_GO_GameObject* bar = level->findGameObject("healthbar(auto0)");
    ASSERT_NE(bar, nullptr);
    guard->setTranslation(vector3(6.0f, 0.0f, 6.0f));
    // A turn about z moves the offset's x and y parts into each other, so the result shows whether
    // the rotation was applied.
    guard->setRotation(vector3(0.0f, 0.0f, N_PI * 0.5f));
    // If the scale counted, the offset would come out as (-6, 3, 0).
    guard->setScale(vector3(3.0f, 3.0f, 3.0f));
    guard->pushTransformToAgents();
    guard->showHealthBar(true);
    frames(1);
    // (1, 2, 0) turned a quarter about z is (-2, 1, 0)
    const vector3 expected = guard->getPosition() + vector3(-2.0f, 1.0f, 0.0f);
    EXPECT_TRUE(bar->getPosition().isequal(expected, 1e-3f)) << bar->getPosition().x << " " << bar->getPosition().y;
}

TEST_F(RolePlayingTest, TheHealthBarShowsTheShareOfHealthLeft)
{
    // With 11 frames the full bar is frame 10: 37 of 100 gives 3.7, which is cut to 3. Health
    // above the maximum or below zero is held to the ends, and a maximum of 0 gives frame 0 where
    // a division would have no result.
    const struct { int health, max, frames, frame; } cases[] = {
        {37, 100, 11, 3}, {0, 100, 11, 0}, {150, 100, 11, 10}, {-5, 100, 11, 0},
        {100, 100, 11, 10}, {50, 0, 11, 0}, {50, 100, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRV_GO_Actor::getHealthBarFrame(c.health, c.max, c.frames), c.frame)
            << c.health << " of " << c.max << " in " << c.frames;
}

TEST_F(RolePlayingTest, BrokenRoleDataStopsTheProgram)
{
    // In this style each death test starts the program anew and repeats the test up to its
    // statement, so the prototypes written before it exist there too. Google Test restores the
    // flag after the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writePrototype("odd", role("role", "wizard", ""));
    EXPECT_EXIT(place("odd", "odd"), ::testing::ExitedWithCode(1), "Unknown role type \"wizard\"!");
    // Two roles are too many for a plain object: only an actor may have a list of them.
    writePrototype("crowd", roleList(role("a", "character", "guard") + role("b", "item", "")));
    EXPECT_EXIT(place("crowd", "crowd"), ::testing::ExitedWithCode(1), "Only actor is allowed to have more then one rpg parameters!");
    // The actor holds "pistol" and "rifle" but no "club", so this role has no gun to belong to.
    writePrototype("unarmed", std::string(kActorBody) + roleList(role("character", "character", "guard") + role("club", "gun", "pistol")));
    EXPECT_EXIT(place("unarmed", "unarmed"), ::testing::ExitedWithCode(1), "ptr_gun");
    // The script command accepts the type 'bool' alone and stops the program on 'int'.
    EXPECT_EXIT(lua("lookup('" + std::string(space()->GetFullName().Get()) + "'):setparam('x', 'int', '1')"),
                ::testing::ExitedWithCode(1), "type == \"bool\"");
}

}  // namespace
