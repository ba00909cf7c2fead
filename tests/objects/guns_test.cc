// Guns: the record pool, the gun block and its factory, the gun object's
// start delay and fire period, instant hits, the melee and flame kinds, and
// guns in an actor's holders (built-in guns, picking and dropping).
#include "level_fixture.h"
#include "walker_prototype.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GUN_Fire.h"
#include "ZRV_GUN_Flame.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_TFragArray.h"
#include "rpgcore/RPG_Agent.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Writes the script lines that create a parameter block, select it, set its keys and go back to
// the parent. Because it ends where it began, blocks can be joined with "+". The keys must end in
// a newline and contain no single quotes, as nothing is escaped.
std::string block(const char* module, const char* name, const std::string& keys)
{
    return std::string("new('") + module + "', '" + name + "')\nsel('" + name + "')\n" + keys + "sel('..')\n";
}
std::string text(const char* key, const std::string& value)
{
    return std::string("call('setparamstring', '") + key + "', '" + value + "')\n";
}
// std::to_string writes six decimals, so 4 becomes "4.000000" and anything finer than a millionth
// is lost.
std::string number(const char* key, double value)
{
    return std::string("call('setparamfloat', '") + key + "', " + std::to_string(value) + ")\n";
}
// An empty id leaves the prototype key out altogether. A given id names a row of the actors table
// that GunTest::SetUp writes.
std::string role(const char* type, const char* id = "")
{
    return block("zrvprmrole", "role", text("type", type) + (*id ? text("prototype", id) : ""));
}
// A static box of 0.2 m that rays and shape queries meet.
const std::string kSolid = block("zrvprmcollision", "collision",
                                 text("type", "box") + "call('setparamvector3', 'lenghts', 0.2, 0.2, 0.2)\n");

// Builds a SpreadsheetML table whose first row holds the column headings. An empty string still
// gets its Cell and Data elements, so the cells after it stay in their columns.
std::string workbook(const std::vector<std::vector<std::string>>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n <Worksheet ss:Name=\"t\"><Table>\n";
    for (const auto& row : rows) {
        xml += "  <Row>";
        for (const std::string& cell : row)
            xml += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
        xml += "</Row>\n";
    }
    return xml + " </Table></Worksheet>\n</Workbook>\n";
}

// Common origin of the gun tests: at() places objects relative to it and behaviour() aims from it,
// so the offsets in the tests are distances from the muzzle.
const vector3 kOpenSpot(6.0f, 3.0f, 6.0f);

struct Record
{
    int value = 0;
};

}  // namespace

// ---- the record pool ----

TEST(FragArrayTest, FreedIndicesAreTakenAgainAndIterationSkipsRemovedRecords)
{
    ZRV_TFragArray<Record> pool;
    for (int i = 0; i < 4; i++)
        pool.add().value = i;
    // The free indices are reused last in, first out: after removing 1 and then 2, the next add
    // takes 2. Records 0, 2 and 3 are then live, which makes the count 3.
    pool.remove(1);
    pool.remove(2);
    pool.add().value = 20;  // the most recently freed index
    EXPECT_EQ(pool[2].value, 20);
    EXPECT_EQ(pool.getUsedCount(), 3);

    std::vector<int> seen;
    // Index 2 is removed while the loop stands at 0, so next(0) has to step over the free 1 and 2
    // and land on 3. Removing a record ahead of the iteration is thus allowed.
    for (int i = pool.first(); i >= 0; i = pool.next(i)) {
        seen.push_back(pool[i].value);
        if (i == 0)
            pool.remove(2);  // removed ahead of the iteration: passed over
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));

    // After this, 0 is the only live record, and the add takes 2 again, the index freed last
    // inside the loop. Nothing lies beyond it, so next(2) ends with -1.
    pool.remove(3);  // the last index shrinks the pool
    pool.add().value = 7;
    EXPECT_EQ(pool[2].value, 7);
    EXPECT_EQ(pool.next(2), -1);
    pool.remove(0);
    pool.remove(2);  // the only live record empties the pool
    EXPECT_EQ(pool.getUsedCount(), 0);
    EXPECT_EQ(pool.first(), -1);
    // An emptied pool starts counting from 0 again. If it still kept its free list, this add would
    // take index 2, the last one removed.
    pool.add().value = 9;
    EXPECT_EQ(pool[0].value, 9);
}

TEST(FragArrayDeathTest, RemovingAFreeIndexIsFatal)
{
    // The pool holds two records so that the first removal does not empty it. The second removal
    // of index 0 then trips the check on the used flag, whose text the escaped pattern matches.
    // All of it runs in the child process.
    EXPECT_EXIT(
        {
            ZRV_TFragArray<Record> pool;
            pool.add();
            pool.add();
            pool.remove(0);
            pool.remove(0);
        },
        ::testing::ExitedWithCode(1), "m_arr_used\\[dw_index\\]");
}

// ---- guns in a level ----

class GunTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The Clan column decides who is a foe: "guard" and "friend" share clan 2, and "rebel" is
        // in clan 1. The table is set before a test places objects whose roles name these rows.
        home.write("tables/actors.xml", workbook({{"ID", "Dialog", "Merchant", "Clan", "Health"},
                                                  {"guard", "", "false", "2", "60"},
                                                  {"friend", "", "false", "2", "60"},
                                                  {"rebel", "", "false", "1", "60"}}));
        ZRV_RPG_Server::getInstance()->setActorsFile(ZRV_DT_String("home:tables/actors.xml"));
        // The crate has the same solid box as the others but no role, so it can block a shot
        // without being a victim.
        writePrototype("crate", kSolid);
        writePrototype("guard", kSolid + role("character", "guard"));
        writePrototype("friend", kSolid + role("character", "friend"));
        writePrototype("rebel", kSolid + role("character", "rebel"));
    }

    // A gun block of its own, inited and loaded.
    ZRV_PRM_Gun* gunBlock(const char* name, const std::vector<std::pair<int, ZRV_DT_Parameter>>& keys)
    {
        nKernelServer* ks = nKernelServer::Instance();
        // The block is created at an absolute path outside the level, so each call in a test needs
        // its own name.
        auto* gun = static_cast<ZRV_PRM_Gun*>(ks->New("zrvprmgun", nString::Printf("/test_guns/%s", name).Get()));
        // Parameters have to be in place before init, which already judges them: an unknown type
        // makes it return false.
        for (const auto& key : keys)
            gun->setParam(key.first, key.second);
        EXPECT_TRUE(gun->init());
        EXPECT_TRUE(gun->load());
        return gun;
    }
    // A built-in behaviour of the block, held by the shooter's role agent,
    // aiming along +x from the open spot.
    std::unique_ptr<ZRV_GUN_Gun> behaviour(ZRV_PRM_Gun* params, ZRV_GO_GameObject* shooter)
    {
        // createGun hands over a plain pointer, and the unique_ptr takes charge of deleting the
        // gun.
        std::unique_ptr<ZRV_GUN_Gun> gun(params->createGun(level));
        gun->setRoleAgent(shooter ? static_cast<ZRV_RPG_Agent*>(shooter->getRoleAgent()) : nullptr);
        // The matrix starts as the identity, so setting the translation is enough to keep the
        // unturned aim along +x.
        matrix44 aim;
        aim.set_translation(kOpenSpot);
        gun->setAimMatrix(aim);
        return gun;
    }
    ZRV_GO_GameObject* at(const char* name, const char* prototype, const vector3& offset)
    {
        ZRV_GO_GameObject* object = place(name, prototype);
        EXPECT_NE(object, nullptr);
        object->setTranslation(kOpenSpot + offset);
        // Has to follow setTranslation, because it passes the new position on to the object's
        // agents.
        object->pushTransformToAgents();
        return object;
    }
    // The game objects that the queued hits strike, in order.
    std::vector<ZRV_GO_GameObject*> victims()
    {
        // Walks the world's hit queue and maps each victim from its rule-side agent to the game
        // object. Reading does not empty the queue, so hits from earlier shots in the same test
        // are still listed.
        std::vector<ZRV_GO_GameObject*> found;
        RPG_World* world = level->getRPGSpace()->getWorld();
        for (int i = 0; i < world->getHitsNumber(); i++)
            found.push_back(ZRV_RPG_Agent::of(world->getHit(i).victim.get())->getGameObject());
        return found;
    }
    // Advances a gun by frames of 0.02 s. The frame number comes from the fixture and goes up
    // before every update, so no two updates share one.
    void step(ZRV_GUN_Gun* gun, int times = 1)
    {
        for (int i = 0; i < times; i++)
            gun->update(0.0, 0.02, ++frameNumber);
    }
};

TEST_F(GunTest, TheBlockReadsTheValuesOfItsKindWithTheirDefaults)
{
    // Each row sets nothing but the type, so the values are that kind's defaults. The same getters
    // carry different meanings by kind: value 2 is 35000 for "fire" but 3 for "flame".
    const struct { const char* type; float v1, v2, v3; } rows[] = {
        {"fire", 1.0f, 35000.0f, 0.261f}, {"close", 1.0f, 0.0f, 0.0f}, {"flame", 0.5f, 3.0f, 0.0f},
        {"beam", 0.0f, 0.0f, 0.0f}, {"hammer", 10.0f, 0.785f, 0.0f}};
    for (const auto& row : rows) {
        ZRV_PRM_Gun* gun = gunBlock(row.type, {{ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter(row.type)}});
        EXPECT_FLOAT_EQ(gun->getValue1(), row.v1) << row.type;
        EXPECT_FLOAT_EQ(gun->getValue2(), row.v2) << row.type;
        EXPECT_FLOAT_EQ(gun->getAimAngle(), row.v3) << row.type;
        EXPECT_DOUBLE_EQ(gun->getPeriod(), 1.0);
    }
    // The period is the inverse of the rate, so 4 shots per second give 0.25 s. With no type set
    // the kind is "fire", and the distance of 20 replaces the default 35000.
    ZRV_PRM_Gun* fast = gunBlock("fast", {{ZRV_PRM_Parameters::P_RATE, ZRV_DT_Parameter(4.0f)},
                                          {ZRV_PRM_Parameters::P_DISTANCE1, ZRV_DT_Parameter(20.0f)}});
    EXPECT_EQ(fast->getKind(), ZRV_PRM_Gun::K_FIRE);
    EXPECT_DOUBLE_EQ(fast->getPeriod(), 0.25);
    EXPECT_FLOAT_EQ(fast->getValue2(), 20.0f);

    // Built by hand because gunBlock expects init to succeed, while here it has to fail and log
    // the unknown type.
    auto* odd = static_cast<ZRV_PRM_Gun*>(nKernelServer::Instance()->New("zrvprmgun", "/test_guns/odd"));
    odd->setParam(ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter("laser"));
    EXPECT_FALSE(odd->init());
    EXPECT_NE(home.read("zorvan.log").find("Unknown gun type \"laser\".\n"), std::string::npos);
}

TEST_F(GunTest, ABeamGunCannotBeMade)
{
    ZRV_PRM_Gun* beam = gunBlock("beam", {{ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter("beam")}});
    // The block itself passes init and load; the refusal comes from the factory, which ends the
    // process. The call therefore runs in a child process.
    EXPECT_EXIT(beam->createGun(level), ::testing::ExitedWithCode(1), "Unknown gun object!");
}

TEST_F(GunTest, TheFlameReachesItsLengthOrItsWidth)
{
    // A minimal model with one particle node, so that the flame's model parameter names a file
    // that exists.
    home.write("models/fx/flame.n2", "-- $parser:nluaserver$ $class:ntransformnode$\n"
                                     "new('nparticleshapenode', 'fire')\n");
    // The range is the larger of the length and twice the radius: max(3, 1) = 3 in the first row
    // and max(3, 4) = 4 in the second.
    const struct { float radius, length, range; } rows[] = {{0.5f, 3.0f, 3.0f}, {2.0f, 3.0f, 4.0f}};
    for (const auto& row : rows) {
        ZRV_PRM_Gun* params = gunBlock(nString::Printf("flame%g", row.radius).Get(),
                                       {{ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter("flame")},
                                        {ZRV_PRM_Parameters::P_MODEL, ZRV_DT_Parameter("models:fx/flame.n2")},
                                        {ZRV_PRM_Parameters::P_RADIUS, ZRV_DT_Parameter(row.radius)},
                                        {ZRV_PRM_Parameters::P_LENGHT, ZRV_DT_Parameter(row.length)}});
        std::unique_ptr<ZRV_GUN_Gun> flame(params->createGun(level));
        EXPECT_FLOAT_EQ(flame->getMaxRange(), row.range);
    }
}

// The gun object, fired and updated once per frame as a holder does it.
TEST_F(GunTest, TheStartDelayHoldsBackTheFirstShotAndAFramesPauseRestartsIt)
{
    // At rate 100 the period is 0.01 s, much shorter than the 0.1 s frames below, so the start
    // delay is all that can hold a shot back.
    writePrototype("slow", block("zrvprmgun", "gun", number("start", 0.5) + number("rate", 100) +
                                                         "call('setparambool', 'transparency', true)\n"));
    auto* gun = static_cast<ZRV_GO_Gun*>(at("slow", "slow", vector3()));
    ASSERT_EQ(gun->getType(), ZRV_GO_GameObject::GUN);
    // The trigger comes before the update, and with the trigger off fire is not called at all. The
    // update then sees a frame without a request.
    auto frame = [&](bool trigger) {
        const bool shot = trigger && gun->fire(nullptr);
        gun->update(0.0, 0.1, ++frameNumber);
        return shot;
    };
    // Each frame with the trigger held adds 0.1 s. Five frames reach the delay of 0.5 s, and the
    // sixth call is the first to shoot.
    for (int i = 1; i <= 5; i++)
        EXPECT_FALSE(frame(true)) << "frame " << i;
    EXPECT_TRUE(frame(true));
    frame(false);
    // One frame without a request sets the firing time back to zero, so the next pull has to wait
    // out the whole delay again.
    EXPECT_DOUBLE_EQ(gun->getFiringTime(), 0.0);
    EXPECT_FALSE(frame(true));
}

// Without flash or beam the behaviour gets no update of its own, yet its
// fire period must still pass.
TEST_F(GunTest, AGunWithoutFlashKeepsItsFirePeriod)
{
    writePrototype("rapid", block("zrvprmgun", "gun", number("rate", 4) + "call('setparambool', 'transparency', true)\n"));
    auto* gun = static_cast<ZRV_GO_Gun*>(at("rapid", "rapid", vector3()));
    std::vector<int> shots;
    for (int i = 1; i <= 10; i++) {
        if (gun->fire(nullptr))
            shots.push_back(i);
        // The period is 0.25 s. After a shot in frame 1, 0.2 s have passed by frame 3 and 0.3 s by
        // frame 4, so shots fall on every third frame.
        gun->update(0.0, 0.1, ++frameNumber);
    }
    EXPECT_EQ(shots, (std::vector<int>{1, 4, 7, 10}));
}

TEST_F(GunTest, AnInstantHitPassesFriendsAndStopsAtWalls)
{
    // The shooter stands 5 m above the line of fire, which keeps its own box out of the ray's way.
    ZRV_GO_GameObject* shooter = at("shooter", "guard", vector3(0.0f, 5.0f, 0.0f));
    at("pal", "friend", vector3(2.0f, 0.0f, 0.0f));
    ZRV_GO_GameObject* enemy = at("enemy", "rebel", vector3(4.0f, 0.0f, 0.0f));
    std::unique_ptr<ZRV_GUN_Gun> gun = behaviour(gunBlock("rifle", {}), shooter);
    ASSERT_TRUE(gun->fire(nullptr));
    step(gun.get());
    // The friend at 2 m is nearer than the foe at 4 m, yet the single hit belongs to the foe: a
    // friend neither takes the shot nor stops it.
    EXPECT_EQ(victims(), std::vector<ZRV_GO_GameObject*>{enemy});

    at("wall", "crate", vector3(1.0f, 0.0f, 0.0f));
    // A second gun is used because the first one still has its fire period of one second to wait.
    std::unique_ptr<ZRV_GUN_Gun> second = behaviour(gunBlock("rifle2", {}), shooter);
    // The first shot's hit is still queued, so the test checks that the count does not grow rather
    // than that the queue is empty.
    const int queued = int(victims().size());
    ASSERT_TRUE(second->fire(nullptr));
    step(second.get());
    EXPECT_EQ(int(victims().size()), queued);
}

TEST_F(GunTest, TheCloseGunStrikesTheBestFoeInReachOnceAndNeverAFriend)
{
    ZRV_GO_GameObject* wielder = at("wielder", "guard", vector3(0.0f, 5.0f, 0.0f));
    at("near_crate", "crate", vector3(0.3f, 0.0f, 0.0f));
    at("pal", "friend", vector3(0.0f, 0.0f, 0.5f));
    // At 0.8 m the foe is the farthest of the three but within the default reach of 1. The nearer
    // crate has no role and the nearer friend is in the same clan, so neither is chosen.
    ZRV_GO_GameObject* enemy = at("enemy", "rebel", vector3(0.0f, 0.0f, -0.8f));
    std::unique_ptr<ZRV_GUN_Gun> close =
        behaviour(gunBlock("knife", {{ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter("close")}}), wielder);
    // Both calls are accepted, yet the two steps queue one hit: a repeated request does not add a
    // second blow.
    EXPECT_TRUE(close->fire(nullptr));
    EXPECT_TRUE(close->fire(nullptr));
    step(close.get(), 2);
    EXPECT_EQ(victims(), std::vector<ZRV_GO_GameObject*>{enemy});
    EXPECT_FALSE(close->isAiming());
}

// The default cone value of 0.785 is the full opening, so a foe may stand up to about 0.39 rad off
// the aim. That takes in the one at 0.3 rad and leaves out the one at 0.5 rad.
TEST_F(GunTest, TheHammerStrikesEveryFoeInsideItsCone)
{
    // The wielder is 8 m up, beyond the hammer's reach of 4.
    ZRV_GO_GameObject* wielder = at("wielder", "guard", vector3(0.0f, 8.0f, 0.0f));
    // 0.3 rad and 0.5 rad off the aim at 2 m, the first one higher up
    ZRV_GO_GameObject* inside = at("inside", "rebel", vector3(1.9107f, 1.0f, 0.5910f));
    at("outside", "rebel", vector3(1.7552f, 0.0f, -0.9589f));
    // Stands straight ahead at 3 m. The raised foe beside it would be about 0.55 rad off if height
    // counted, so its hit shows that the angle is measured in the horizontal plane.
    ZRV_GO_GameObject* ahead = at("ahead", "rebel", vector3(3.0f, 0.0f, 0.0f));
    at("pal", "friend", vector3(2.5f, 0.0f, 0.0f));
    std::unique_ptr<ZRV_GUN_Gun> hammer =
        behaviour(gunBlock("hammer", {{ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter("hammer")},
                                      {ZRV_PRM_Parameters::P_DISTANCE1, ZRV_DT_Parameter(4.0f)}}),
                  wielder);
    ASSERT_TRUE(hammer->fire(nullptr));
    EXPECT_FALSE(hammer->fire(nullptr));  // the fire period
    step(hammer.get(), 2);
    std::vector<ZRV_GO_GameObject*> struck = victims();
    // Both lists are sorted by address because the order in which the foes are struck is not part
    // of the check.
    std::sort(struck.begin(), struck.end());
    std::vector<ZRV_GO_GameObject*> expected{inside, ahead};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(struck, expected);
}

// ---- guns in an actor's holders ----

class HolderGunTest : public GunTest
{
protected:
    // Writes a prototype under the actor's own name, made of the walker body, the guard's role and
    // the extra blocks, and places it on the open spot. An extra gun block gives the actor a
    // built-in gun.
    ZRV_GO_Actor* actor(const char* name, const std::string& extra)
    {
        writePrototype(name, kWalkerBody + role("character", "guard") + extra);
        ZRV_GO_GameObject* object = place(name, name);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::ACTOR);
        object->setTranslation(kOpenSpot);
        object->pushTransformToAgents();
        return static_cast<ZRV_GO_Actor*>(object);
    }
    ZRV_GO_Gun* looseGun(const char* name, const vector3& offset)
    {
        auto* gun = static_cast<ZRV_GO_Gun*>(at(name, "pistol", offset));
        EXPECT_EQ(gun->getType(), ZRV_GO_GameObject::GUN);
        return gun;
    }
    // Goes from the game object through its role agent to the rule-side record, where ownership is
    // kept.
    static RPG_Agent* rpg(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_RPG_Agent*>(object->getRoleAgent())->getAgent();
    }
    void SetUp() override
    {
        // The base set-up comes first because it starts the level and loads the actors table that
        // the guards' roles refer to.
        GunTest::SetUp();
        writePrototype("pistol", block("zrvprmgun", "gun", "call('setparambool', 'transparency', true)\n") + role("gun"));
    }
};

TEST_F(HolderGunTest, ABuiltInGunFiresWhileItsHolderIsInUse)
{
    ZRV_GO_Actor* guard =
        actor("gunner", block("zrvprmgun", "gun", number("rate", 1000) + "call('setparambool', 'transparency', true)\n"));
    ZRV_GO_ActorHolder* holder = guard->findGunHolder(ZRV_DT_String("gun"));
    ASSERT_NE(holder, nullptr);
    // A borrowed pointer: the gun belongs to the holder, so the test must not delete it.
    ZRV_GUN_Gun* gun = holder->gun;
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getKind(), ZRV_GUN_Gun::FIRE);

    // The event's last argument names the holder. The event only raises the flag, and the next
    // updateHolders turns it into a shot; at rate 1000 the period of 0.001 s fits into one frame.
    guard->onAnimEvent(0, ZRV_GO_Actor::E_START_USING, "gun");
    EXPECT_TRUE(holder->using_flag);
    guard->updateHolders(0.0, 0.02, ++frameNumber);
    EXPECT_TRUE(gun->isAiming());  // a shot is pending
    guard->onAnimEvent(0, ZRV_GO_Actor::E_STOP_USING, "gun");
    // Two updates run before the check, giving the shot that was pending when the flag dropped
    // time to finish.
    guard->updateHolders(0.0, 0.02, ++frameNumber);
    guard->updateHolders(0.0, 0.02, ++frameNumber);
    EXPECT_FALSE(gun->isAiming());
    EXPECT_EQ(guard->findGunHolder(ZRV_DT_String("nohand")), nullptr);
}

TEST_F(HolderGunTest, PickingTakesTheNearestLooseGunAndDroppingReleasesIt)
{
    ZRV_GO_Actor* guard = actor("picker", "");
    // Picking compares distances in x and z alone. This gun is 0.3 m away that way and "lower" is
    // 0.5 m; counting the height it would be about 0.85 m and lose.
    ZRV_GO_Gun* higher = looseGun("higher", vector3(0.3f, 0.8f, 0.0f));  // nearer in x and z
    looseGun("lower", vector3(0.5f, 0.0f, 0.0f));
    ZRV_GO_Gun* owned = looseGun("owned", vector3(0.1f, 0.0f, 0.0f));
    // Lies nearest of all at 0.05 m, so choosing another gun shows that the lock rules it out,
    // just as the foreign owner rules out the one at 0.1 m.
    ZRV_GO_Gun* locked = looseGun("locked", vector3(0.0f, 0.0f, 0.05f));
    rpg(owned)->setOwner(rpg(at("keeper", "rebel", vector3(0.0f, 10.0f, 0.0f))));  // never pickable
    locked->lock();                    // still in a corpse's hand
    EXPECT_EQ(guard->findPickTarget(), higher);

    // Picking changes three things together: the holder refers to the gun, the gun is locked
    // against other takers, and its record gets the actor as owner. Holding it also makes
    // findGunHolder return this holder.
    guard->onAnimEvent(0, ZRV_GO_Actor::E_PICK, "gun");
    ZRV_GO_ActorHolder* holder = guard->findHolder(ZRV_DT_String("gun"));
    EXPECT_EQ(holder->object.get_unsafe(), higher);
    EXPECT_TRUE(higher->isLocked());
    EXPECT_EQ(rpg(higher)->getOwner(), rpg(guard));
    EXPECT_EQ(guard->findGunHolder(ZRV_DT_String("gun")), holder);

    // Dropping undoes all three, so the gun ends up loose, unlocked and without an owner.
    guard->onAnimEvent(0, ZRV_GO_Actor::E_DROP, "gun");
    EXPECT_FALSE(holder->object.isvalid());
    EXPECT_FALSE(higher->isLocked());
    EXPECT_EQ(rpg(higher)->getOwner(), nullptr);
}
