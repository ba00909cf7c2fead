// The hero in the demo's Yard: walking by its movement flags relative to
// the aim point, turning towards it, the player's keys, special actions,
// script commands and death; the hero camera that follows it.
#include "level_fixture.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_RPG_Space.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include <cmath>
#include <cstdlib>

namespace {

// The components are compared one by one, so a failure names the axis that is off. The default
// tolerance of 1e-4 suits directly computed values; positions that pass through the camera code
// are given a wider one.
void expectNear(const vector3& actual, const vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One NaN or infinite component makes the answer false. The tests use it where the horizontal
// distance is zero, because normalising such a vector would divide by zero.
bool finite(const vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The Yard's hero is moved by calling its update methods directly, so most tests control the time
// step themselves and need no frames. Tests that depend on the input or on the running level call
// frames() instead.
class HeroTest : public LevelTest
{
protected:
    ZRV_GO_Hero* hero()
    {
        ZRV_GO_GameObject* object = level->findGameObject("zorvan");
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The test goes on after a failure here.
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::HERO);
        return static_cast<ZRV_GO_Hero*>(object);
    }
    // A track on its way out may still count as playing, so tests that want to know whether a
    // track was ended ask isFadingOut() as well.
    static bool playing(ZRV_GO_Hero* hero, int track)
    {
        return hero->getAnimEditor()->getTrack(track)->isPlaying();
    }
    // The hero stands at the origin facing +x (heading 0), its aim point 4 m ahead.
    ZRV_GO_Hero* heroAtOrigin()
    {
        ZRV_GO_Hero* h = hero();
        h->setTranslation(vector3(0, 0, 0));
        h->setRotation(vector3(0, 0, 0));
        // Comes after both setters, so that the agents get the new position and rotation together.
        h->pushTransformToAgents();
        // The aim point's height of 1 has no influence on walking: the directions expected from
        // here have y = 0.
        h->setTarget(nullptr, vector3(4, 1, 0));
        return h;
    }
    // Builds the Lua text for a method call on the object, such as lookup('<full
    // name>'):work(true). The command brings its own brackets and arguments.
    static std::string on(ZRV_GO_GameObject* object, const std::string& command)
    {
        return "lookup('" + std::string(object->GetFullName().Get()) + "'):" + command;
    }
    // The answer comes back as text, so numbers and booleans are compared as "0" or "false".
    std::string call(ZRV_GO_GameObject* object, const std::string& command)
    {
        return luaValue(on(object, command));
    }
};

TEST_F(HeroTest, TheYardsHeroIsTheLevelsHeroAndItsCameraFollowsIt)
{
    ZRV_GO_Hero* h = hero();
    EXPECT_EQ(level->getHero(), h);
    EXPECT_TRUE(h->isAlive());
    EXPECT_STREQ(level->getActiveCamera()->GetName(), "herocam");
    // The hero learns of its camera while the camera is updated, so frames must run before
    // getCamera() is asked.
    frames(2);
    EXPECT_EQ(h->getCamera(), level->getActiveCamera());
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_IDLE));
}

// Forward is towards the aim point (+x here), left is -z.
TEST_F(HeroTest, MovementFlagsGiveDirectionSpeedAndTrack)
{
    ZRV_GO_Hero* h = heroAtOrigin();
    const float run = h->getActorParams()->getWalkSpeed();
    // Each horizontal component of a unit vector at 45 degrees, about 0.707. Diagonal walking is
    // therefore no faster than walking straight.
    const float diagonal = std::sqrt(0.5f);
    struct Case { int flags; vector3 direction; float speed; int track; };
    // With opposite flags forward wins over back and left wins over right: left and right together
    // give (0, 0, -1) and the left track 11. Walk mode halves the speed and picks another track
    // for the same direction, 1 instead of 9 for forward.
    const Case cases[] = {
        {ZRV_GO_Hero::M_FORWARD, {1, 0, 0}, run, 9},
        {ZRV_GO_Hero::M_BACK, {-1, 0, 0}, run, 10},
        {ZRV_GO_Hero::M_FORWARD | ZRV_GO_Hero::M_BACK, {1, 0, 0}, run, 9},
        {ZRV_GO_Hero::M_LEFT | ZRV_GO_Hero::M_RIGHT, {0, 0, -1}, run, 11},
        {ZRV_GO_Hero::M_RIGHT, {0, 0, 1}, run, 12},
        {ZRV_GO_Hero::M_FORWARD | ZRV_GO_Hero::M_LEFT, {diagonal, 0, -diagonal}, run, 13},
        {ZRV_GO_Hero::M_BACK | ZRV_GO_Hero::M_RIGHT, {-diagonal, 0, diagonal}, run, 16},
        {ZRV_GO_Hero::M_WALK_MODE | ZRV_GO_Hero::M_FORWARD, {1, 0, 0}, run * 0.5f, 1},
        {ZRV_GO_Hero::M_WALK_MODE | ZRV_GO_Hero::M_BACK | ZRV_GO_Hero::M_LEFT, {-diagonal, 0, -diagonal}, run * 0.5f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Ends what the previous case started; otherwise a track left over from it could satisfy
        // the check below.
        h->stopMovement();
        // Direction and speed come from this call, the animation from the next one. Both need the
        // same flags, or the hero would slide in a direction its track doesn't show.
        h->applyMovementFlags(c.flags);
        h->selectMovementTrack(c.flags);
        expectNear(h->getWalkDirection(), c.direction);
        EXPECT_FLOAT_EQ(h->getWalkSpeed(), c.speed);
        EXPECT_TRUE(playing(h, c.track));
    }
    // only the walk mode: no speed, and every movement track stops
    h->applyMovementFlags(ZRV_GO_Hero::M_WALK_MODE);
    h->selectMovementTrack(ZRV_GO_Hero::M_WALK_MODE);
    EXPECT_EQ(h->getWalkSpeed(), 0.0f);
    // Tracks 1 to 16 are the movement tracks. One that was playing may still be fading out, which
    // is accepted as stopping.
    for (int track = 1; track <= 16; track++)
        EXPECT_TRUE(!playing(h, track) || h->getAnimEditor()->getTrack(track)->isFadingOut()) << track;
}

TEST_F(HeroTest, SpeedFollowsTheTimeScaleAndAnAimPointOverheadGivesNoDirection)
{
    ZRV_GO_Hero* h = heroAtOrigin();
    // Must come before the flags are applied, since the walk speed is worked out with the scale at
    // that moment: scale 2 gives twice the block's speed.
    h->setTimeScale(2.0);
    h->applyMovementFlags(ZRV_GO_Hero::M_FORWARD);
    EXPECT_FLOAT_EQ(h->getWalkSpeed(), h->getActorParams()->getWalkSpeed() * 2.0f);

    // straight above the hero there is no horizontal way to walk or turn
    h->setTarget(nullptr, vector3(0, 5, 0));
    h->applyMovementFlags(ZRV_GO_Hero::M_FORWARD);
    EXPECT_EQ(h->getWalkSpeed(), 0.0f);
    // The direction is still the one from the first call, when the aim point lay ahead on +x.
    // Without a horizontal way only the speed is cleared.
    expectNear(h->getWalkDirection(), vector3(1, 0, 0));
    // A turn speed other than zero, so that the check after updateFacing() proves that it was
    // reset.
    h->setTurnSpeed(1.0f);
    h->updateFacing(0.02f);
    EXPECT_EQ(h->getTurnSpeed(), 0.0f);
    // A NaN from a zero-length direction would spread into the rotation and position here, where
    // the hero is moved.
    h->updateMovement(0.02f);
    EXPECT_TRUE(finite(h->getRotation()) && finite(h->getPosition()));
}

// The block's turn speed is 6 rad/s.
TEST_F(HeroTest, TurningNeverOvershootsAndNeverExceedsTheBlocksSpeed)
{
    ZRV_GO_Hero* h = heroAtOrigin();
    const float limit = h->getActorParams()->getTurnSpeed();
    // A direction of 0 means that the turn direction is not compared, as in the cases that expect
    // no turn. Otherwise it is the y of the turn axis: 1 turns left, -1 right.
    struct Case { vector3 aim; float dt; float speed; float direction; };
    // The wanted speed is the angle left divided by the frame time, cut to the limit. Almost half
    // a turn in 0.02 s would need about 157 rad/s, so the limit of 6 applies; 0.02 rad in 0.02 s
    // needs just 1 rad/s. With a time of 0 the division must still give a finite speed, which the
    // limit then cuts.
    const Case cases[] = {
        {{-4, 0, 0.001f}, 0.02f, limit, -1.0f},                             // behind: as fast as allowed
        {{4, 0, -4 * std::tan(0.02f)}, 0.02f, 0.02f / 0.02f, 1.0f},         // 0.02 rad to the left
        {{4, 0, -4 * std::tan(0.01f)}, 0.02f, 0.0f, 0.0f},                  // within the alignment
        {{4, 0, 4 * std::tan(0.00001f)}, 0.0f, 0.0f, 0.0f},                 // aligned: no turn
        {{4, 0, 4 * std::tan(0.02f)}, 0.0f, limit, -1.0f},                  // no time: the smallest step
    };
    for (const Case& c : cases) {
        // The z of the aim point differs in all the cases, so it identifies the one that failed.
        SCOPED_TRACE(c.aim.z);
        // The cases never call updateMovement(), so the heading stays 0 throughout and only the
        // turn speed has to be reset.
        h->setTurnSpeed(0.0f);
        h->setTarget(nullptr, c.aim);
        h->updateFacing(c.dt);
        EXPECT_NEAR(h->getTurnSpeed(), c.speed, 1e-3f);
        if (c.direction != 0.0f) {
            EXPECT_EQ(h->getTurnDirection().y, c.direction);
        }
    }
    // a turn of 0.02 rad at 1 rad/s is done in one frame of 0.02 s
    h->setTarget(nullptr, vector3(4, 0, -4 * std::tan(0.02f)));
    // Sets the speed to 0.02 / 0.02 = 1 rad/s. updateMovement() then turns by 1 * 0.02 = 0.02 rad,
    // exactly the angle that was left, so the second updateFacing() finds nothing to do.
    h->updateFacing(0.02f);
    h->updateMovement(0.02f);
    EXPECT_NEAR(h->getRotation().y, 0.02f, 1e-4f);
    h->updateFacing(0.02f);
    EXPECT_EQ(h->getTurnSpeed(), 0.0f);
}

// Feeds the level a W key that goes down at frame 0 and is never released, so forward is held for
// the whole test.
class HeroInputTest : public HeroTest
{
protected:
    void SetUp() override
    {
        home.write("feed.txt", "0 key w down\n");
        // The feed file and the variable must be in place before the base SetUp() starts the
        // level. The key mapping has to follow it, because the script looks up the running input
        // server.
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        HeroTest::SetUp();
        ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                        "input:map('keyb0:w.down', 'fwd') input:endmap()"));
    }
    void TearDown() override
    {
        HeroTest::TearDown();
        // The environment belongs to the whole process; left set, the feed would also reach the
        // tests that run after this one.
        unsetenv("ZRV_INPUT");
    }
};

// The hero camera stands behind the hero, so forward is away from it.
TEST_F(HeroInputTest, HoldingForwardWalksAwayFromTheCameraUnlessTheHeroIsBusy)
{
    ZRV_GO_Hero* h = hero();
    const vector3 start = h->getPosition();
    vector3 away = start - level->getActiveCamera()->getPosition();
    // The camera stands higher than the hero. Without its height the vector is the ground
    // direction in which forward should lead.
    away.y = 0.0f;
    away.norm();
    frames(30);
    EXPECT_EQ(h->getMovementFlags(), ZRV_GO_Hero::M_FORWARD);
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_RUN));
    const vector3 moved = h->getPosition() - start;
    // The dot product with a unit vector is the distance covered in that direction: more than 1 m
    // away from the camera.
    EXPECT_GT(dot(moved, away), 1.0f);
    // (-z, 0, x) is the ground direction at right angles to the way: for (1, 0, 0) it is (0, 0,
    // 1). The hero may drift at most 0.3 m to either side.
    EXPECT_LT(std::fabs(dot(moved, vector3(-away.z, 0, away.x))), 0.3f);

    // at work the keys are not read: the flags stay as work left them
    ASSERT_TRUE(lua(on(h, "work(true)")));
    EXPECT_EQ(call(h, "getspecialaction()"), "work");
    // W is still down during these frames, so flags of 0 show that the key was ignored.
    frames(5);
    EXPECT_EQ(h->getMovementFlags(), 0);
    EXPECT_EQ(h->getWalkSpeed(), 0.0f);
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_WORK));
}

TEST_F(HeroInputTest, WithoutSettingsTheKeysAreNotRead)
{
    ASSERT_TRUE(lua("delete('/run/settings')"));
    // Makes sure the game really has lost its settings; otherwise the flags below would prove
    // nothing.
    ASSERT_EQ(game->getSettings(), nullptr);
    frames(5);
    EXPECT_EQ(hero()->getMovementFlags(), 0);
}

TEST_F(HeroTest, WorkEndsOnlyItsOwnTracks)
{
    ZRV_GO_Hero* h = hero();
    h->workDown(true);
    EXPECT_EQ(call(h, "getspecialaction()"), "workdown");
    // Starts the work track directly, without going through work(), so the special action remains
    // "workdown" while both tracks play.
    h->getAnimEditor()->getTrack(ZRV_GO_Hero::H_WORK)->playInstantly();
    // Clears the special action although workDown() had set it, but fades out the H_WORK track
    // alone.
    h->work(false);
    EXPECT_EQ(h->getSpecialAction(), ZRV_GO_Hero::S_NONE);
    EXPECT_TRUE(h->getAnimEditor()->getTrack(ZRV_GO_Hero::H_WORK)->isFadingOut());
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_WORKDOWN));
    EXPECT_FALSE(h->getAnimEditor()->getTrack(ZRV_GO_Hero::H_WORKDOWN)->isFadingOut());

    // a single animation ends when its track has stopped
    nAnimTrack* hit = h->getAnimEditor()->getTrack(ZRV_GO_Hero::H_HIT);
    hit->playInstantly();
    // The action is bound to the track given here. updateSpecialAction() looks at that track and
    // keeps the action for as long as it plays.
    h->setSpecialAction(ZRV_GO_Hero::S_SINGLEANIM, hit);
    EXPECT_EQ(call(h, "getspecialaction()"), "singleanim");
    h->updateSpecialAction();
    EXPECT_EQ(h->getSpecialAction(), ZRV_GO_Hero::S_SINGLEANIM);
    // Stops without a fade, so the very next update already finds the track at rest.
    hit->stopInstantly();
    h->updateSpecialAction();
    EXPECT_EQ(call(h, "getspecialaction()"), "none");
}

TEST_F(HeroTest, RoleCommandsWithoutRoleAgentReadZeroAndChangeNothing)
{
    ZRV_GO_Hero* h = hero();
    // Taking the hero out of the role-playing space leaves it without a record. The commands below
    // must still run as valid script calls.
    level->getRPGSpace()->removeGameObject(h);
    ASSERT_EQ(h->getRpgRecord(), nullptr);
    ASSERT_TRUE(lua(on(h, "sethealth(50)")));
    ASSERT_TRUE(lua(on(h, "setpowerlevel('Speed', 2)")));
    struct Case { const char* command; const char* value; };
    // The setters above were accepted without effect: health reads 0, not 50. A power level
    // without a record reads -1, which tells it apart from level 0.
    const Case cases[] = {
        {"gethealth()", "0"},          {"getammo('Uzi')", "0"},          {"getpowerlevel('Speed')", "-1"},
        {"getattackbonuslevel()", "0"}, {"getenergylevel()", "0"},       {"getcapsules()", "0"},
        {"getgadgets('rare')", "0"},    {"isitem('key')", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(h, c.command), c.value) << c.command;
}

TEST_F(HeroTest, TheHeroDiesOnceLeavesPhysicsAndIsNotCarried)
{
    ZRV_GO_Hero* h = hero();
    ASSERT_NE(h->getPhysicalAgent(), nullptr);
    // A hit without an attacker must be accepted. It plays the hit animation and doesn't kill.
    h->hit(nullptr);
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_HIT));
    EXPECT_TRUE(h->isAlive());

    h->die();
    EXPECT_FALSE(h->isAlive());
    EXPECT_TRUE(playing(h, ZRV_GO_Hero::H_DEATH));
    EXPECT_EQ(h->getPhysicalAgent(), nullptr);
    // Dying a second time must do no harm, although the physical agent is already gone. The hero
    // stays in the level as an object and can still be found.
    h->die();
    frames(3);
    EXPECT_EQ(level->findGameObject("zorvan"), h);

    // a dead hero requests no level
    const ZRV_DT_String before = game->getActiveLevelName();
    // The active level's name is what a request would change, so the same name afterwards means
    // that none was made.
    game->activateLevelCarryZorvan("levels:demo2.n2");
    EXPECT_EQ(game->getActiveLevelName(), before);
}

TEST_F(HeroTest, ALivingHeroIsCarriedIntoTheNextLevel)
{
    game->activateLevelCarryZorvan("levels:demo2.n2");
    // The call above only places the request; the level changes here. The hero is then looked up
    // in the new level.
    ASSERT_TRUE(game->switchLevel());
    ZRV_Level* hall = game->getActiveLevel();
    ZRV_GO_GameObject* carried = hall->findGameObject("zorvan");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(hall->getHero(), carried);
}

// A hero camera 4 m behind and 2 m above the hero, looking at its middle.
const char* kHeroCameraBody = R"(
new('zrvprmcamera', 'camera')
sel('camera')
call('setparamstring', 'type', 'zorvan')
call('setparamstring', 'gameobject', 'zorvan')
call('setparamfloat', 'linearvelocity', 1)
call('setparamvector3', 'distance1', %s)
call('setparamvector3', 'distance2', %s)
call('setparamvector3', 'lookat1', 0, 0, 0)
call('setparamvector3', 'lookat2', 0, 0, 0)
call('setparamfloat', 'state', 0)
sel('..')
)";

// A thin plate, 6 m wide and high and 2 cm thick along z, so it stands across the line to a camera
// placed in the +z direction.
const char* kWallBody = R"(
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'box')
call('setparamvector3', 'lenghts', 6, 6, 0.02)
sel('..')
)";

// Places a hero camera of its own and updates it by hand, so the hero stays where it was put and
// the time step is free to choose.
class HeroCameraTest : public HeroTest
{
protected:
    // The camera starts at the hero + start; the hero stands where nothing
    // is in the way.
    ZRV_GO_Camera* follower(const vector3& start, const char* distance = "-4, 2, 0")
    {
        hero()->setTranslation(vector3(6.5f, 0.9f, 3.0f));
        hero()->pushTransformToAgents();
        // The same text fills both distances, so they can't differ. It is pasted into the script
        // as it stands and must therefore be three numbers separated by commas.
        writePrototype("zcam", nString::Printf(kHeroCameraBody, distance, distance).Get());
        auto* camera = static_cast<ZRV_GO_Camera*>(place("zcam", "zcam"));
        // Backs the unchecked cast in man(), which relies on this cameraman type.
        EXPECT_TRUE(camera->getCameraman()->IsA("zrvaicameramanzorvan"));
        // The start place must be set before the cameraman is activated, because it takes its
        // first heading from where the camera stands.
        camera->setTranslation(hero()->getPosition() + start);
        camera->activateCameraman();
        return camera;
    }
    static ZRV_AI_CameramanZorvan* man(ZRV_GO_Camera* camera)
    {
        return static_cast<ZRV_AI_CameramanZorvan*>(camera->getCameraman());
    }
    // Updates this camera alone, each time with a new frame number. A larger dt lets a test skip
    // many seconds in one step.
    void step(ZRV_GO_Camera* camera, double dt = 0.02) { camera->update(0.0, dt, ++frameNumber); }
};

TEST_F(HeroCameraTest, StartsAtItsOwnHeadingBehindTheHeroAndTellsTheHero)
{
    ZRV_GO_Hero* h = hero();
    ZRV_GO_Camera* camera = follower(vector3(0, 2, 4));
    step(camera);
    EXPECT_EQ(h->getCamera(), camera);
    // The camera starts on +z, which is a heading of a quarter turn. Turned by it, the prototype's
    // distance (-4, 2, 0) becomes (0, 2, 4), the very offset the camera started with.
    EXPECT_NEAR(man(camera)->getHeading(), N_PI / 2, 1e-5f);
    expectNear(man(camera)->getCameraOffset(), vector3(0, 2, 4));
    expectNear(camera->getPosition(), h->getPosition() + vector3(0, 2, 4), 1e-3f);
    // The aim point lies at 0.7 * 0.475 = 0.3325 in height.
    EXPECT_NEAR(man(camera)->getAimPoint().y, 0.7f * 0.475f, 1e-6f);
    // looking down at the hero's middle (0.46 rad) is less than the clamp allows
    EXPECT_FLOAT_EQ(camera->getRotation().x, -0.62f);
}

// The wall stands 60 % of the way from the hero to the camera.
TEST_F(HeroCameraTest, AWallBetweenHeroAndCameraPullsTheCameraIn)
{
    ZRV_GO_Hero* h = hero();
    ZRV_GO_Camera* camera = follower(vector3(0, 2, 4));
    writePrototype("wall", kWallBody);
    ZRV_GO_GameObject* wall = place("wall", "wall");
    wall->setTranslation(h->getPosition() + vector3(0, 0, 2.4f));
    wall->pushTransformToAgents();
    // The wall is met at 2.4 m of the 4 m along the ground, and the camera stops 5 % short of it:
    // 2.4 * 0.95 = 2.28 m. The height of 2 m is kept.
    step(camera);
    // nearer along the ground, at the offset's height
    expectNear(camera->getPosition() - h->getPosition(), vector3(0, 2, 4 * 0.6f * 0.95f), 0.05f);

    // a wall at the hero's back keeps the camera above the hero, not inside it
    wall->setTranslation(h->getPosition() + vector3(0, 0, 0.5f));
    wall->pushTransformToAgents();
    for (int i = 0; i < 3; i++)
        step(camera);
    const vector3 offset = camera->getPosition() - h->getPosition();
    EXPECT_NEAR(offset.y, 2.0f, 1e-3f);
    // Still on the hero's side of the wall, which now stands 0.5 m behind it.
    EXPECT_LT(offset.z, 0.5f);
}

TEST_F(HeroCameraTest, AnOffsetStraightAboveTheHeroKeepsTheCameraWhereItIs)
{
    // The offset has no horizontal part, so no heading can be derived from it. Several steps are
    // made so that a drift or a NaN carried from one update to the next would show.
    ZRV_GO_Camera* camera = follower(vector3(0, 5, 0), "0, 5, 0");
    for (int i = 0; i < 3; i++)
        step(camera);
    EXPECT_TRUE(finite(camera->getPosition()) && finite(camera->getRotation()));
    expectNear(camera->getPosition(), hero()->getPosition() + vector3(0, 5, 0), 1e-3f);
}

TEST_F(HeroCameraTest, ADeadHeroIsCircledOnceEveryHundredSeconds)
{
    ZRV_GO_Hero* h = hero();
    ZRV_GO_Camera* camera = follower(vector3(0, 2, 4));
    step(camera);
    h->die();
    const float heading = man(camera)->getHeading();
    // A quarter of the hundred seconds in one step, so the heading grows by a quarter turn.
    step(camera, 25.0);
    EXPECT_NEAR(man(camera)->getHeading(), heading + N_PI / 2, 1e-4f);
    // A dead hero is watched from an offset of its own, (-3, 3, 0), not from the prototype's
    // distance. The heading was a quarter turn and is now a half turn, which brings that offset to
    // about (3, 3, 0).
    expectNear(man(camera)->getCameraOffset(), ZRV_AI_CameramanThirdPerson::rotateAboutY(vector3(-3, 3, 0), heading + N_PI / 2));
    expectNear(man(camera)->getLookAtOffset(), vector3(0, 0, 0));
}

class HeroCameraInputTest : public HeroCameraTest
{
protected:
    void SetUp() override
    {
        home.write("feed.txt", "0 key j down\n");
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        HeroCameraTest::SetUp();
        ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                        "input:map('keyb0:j.down', 'camleft') input:endmap()"));
        // step() updates nothing but the camera, so one whole frame has to run first for the fed
        // key to reach the input.
        frames(1);
    }
    void TearDown() override
    {
        HeroCameraTest::TearDown();
        unsetenv("ZRV_INPUT");
    }
};

TEST_F(HeroCameraInputTest, HoldingCamLeftTurnsOnceRoundInAHundredUpdates)
{
    ZRV_GO_Camera* camera = follower(vector3(0, 2, 4));
    step(camera);
    // Taken after the first step, so that the 25 updates below are counted from a settled state.
    const float heading = man(camera)->getHeading();
    const vector3 offset = man(camera)->getCameraOffset();
    for (int i = 0; i < 25; i++)
        step(camera);
    // The turn counts updates, not seconds: one hundredth of a circle each, so 25 of them make a
    // quarter.
    EXPECT_NEAR(man(camera)->getHeading(), heading + N_PI / 2, 1e-3f);
    for (int i = 0; i < 75; i++)
        step(camera);
    // After 100 updates the circle is closed. The offset is compared rather than the heading,
    // since headings a full turn apart describe the same place.
    expectNear(man(camera)->getCameraOffset(), offset, 1e-3f);
}

}  // namespace
