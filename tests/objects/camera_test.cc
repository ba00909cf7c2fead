// Cameras and lights in a level: the cameramen that steer a camera, how the
// camera moves and what it keeps in its creator; lights that scripts recolour.
#include "level_fixture.h"
#include "ZRV_AI_CameramanThirdPerson.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Light.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Creator.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include <cmath>

namespace {

// Follows "target" between (-4, 2, 0) and (-2, 6, 0), halfway up.
std::string followBody(const char* target, const std::string& extra = "")
{
    // extra is added after the camera block has been left, so it can hold further blocks of the
    // same object, such as the collision and the body below. With the state at 0.5 the offset is
    // (-3, 4, 0).
    return std::string("new('zrvprmcamera', 'camera')\n"
                       "sel('camera')\n"
                       "call('setparamstring', 'type', 'thirdperson')\n"
                       "call('setparamstring', 'gameobject', '") +
           target +
           "')\n"
           "call('setparamfloat', 'linearvelocity', 4)\n"
           "call('setparamfloat', 'linearacceleration', 2)\n"
           "call('setparamvector3', 'distance1', -4, 2, 0)\n"
           "call('setparamvector3', 'distance2', -2, 6, 0)\n"
           "call('setparamfloat', 'state', 0.5)\n"
           "sel('..')\n" +
           extra;
}

// Gives a camera a physical body. The collision shape and the body use the same radius of 0.3.
const char* kSphereBody = R"(
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'radius', 0.3)
sel('..')
new('zrvprmbody', 'body')
sel('body')
call('setparamstring', 'type', 'sphere')
call('setparamfloat', 'mass', 1)
call('setparamfloat', 'radius', 0.3)
sel('..')
)";

void expectNear(const vector3& actual, const vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The vector is taken by value because norm works in place; the caller's own stays as it was.
vector3 normalised(vector3 v)
{
    v.norm();
    return v;
}

class CameraTest : public LevelTest
{
protected:
    // The prototype and the object share one name, so a test can't use the same name for two
    // different bodies. The type check comes before the cast that relies on it.
    ZRV_GO_Camera* placeCamera(const char* name, const std::string& body)
    {
        writePrototype(name, body);
        ZRV_GO_GameObject* object = place(name, name);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::CAMERA);
        return static_cast<ZRV_GO_Camera*>(object);
    }
    // A camera following "target", with its cameraman switched on.
    ZRV_GO_Camera* follower(const char* target = "target", const std::string& extra = "")
    {
        ZRV_GO_Camera* camera = placeCamera("follow", followBody(target, extra));
        // A cameraman with a target to follow starts switched off; without this the camera would
        // ignore it.
        camera->activateCameraman();
        return camera;
    }
    static ZRV_AI_CameramanThirdPerson* thirdPerson(ZRV_GO_Camera* camera)
    {
        EXPECT_TRUE(camera->getCameraman()->IsA("zrvaicameramanthirdperson"));
        return static_cast<ZRV_AI_CameramanThirdPerson*>(camera->getCameraman());
    }
    // Updates the camera alone, with a new frame number each time, so no other part of the level
    // moves. The default step is half a second.
    void step(ZRV_GO_Camera* camera, double dt = 0.5) { camera->update(0.0, dt, ++frameNumber); }

    // The creator the object turns into, made under a scratch node.
    static ZRV_PRM_Creator* saved(ZRV_GO_GameObject* object)
    {
        // One saved creator exists at a time: the next call frees it together with its blocks.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup("/test_saved"))
            earlier->Release();
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
        ZRV_PRM_Creator* creator = object->createCreator();
        EXPECT_NE(creator, nullptr);
        return creator;
    }
    // Replaces the object by what its creator makes.
    ZRV_GO_GameObject* reborn(ZRV_GO_GameObject* object)
    {
        // The name is copied and the creator made while the object still lives. It is released
        // before the new one is added, so that the lookup by name can't find the old one. Pointers
        // to the object are invalid afterwards.
        nString name = object->GetName();
        ZRV_PRM_Creator* creator = saved(object);
        level->releaseGameObject(object);
        EXPECT_TRUE(level->addGameObjects(creator, nullptr));
        return level->findGameObject(name.Get());
    }
};

TEST_F(CameraTest, ThirdPersonKeepsItsOffsetBehindTheTargetsHeadingAndLooksAtIt)
{
    ZRV_GO_GameObject* target = place("target", "marker");
    ZRV_GO_Camera* camera = follower();
    ASSERT_NE(target, nullptr);
    EXPECT_FLOAT_EQ(thirdPerson(camera)->getHeightBlend(), 0.5f);  // the block's "state"
    // halfway between the distances: (-3, 4, 0), turned with the target
    struct Case { float yaw; vector3 offset; };
    // A quarter turn takes the offset (-3, 4, 0) to (0, 4, 3) and a half turn takes it to (3, 4,
    // 0); the height stays 4 throughout.
    const Case cases[] = {{0.0f, {-3, 4, 0}}, {N_PI / 2, {0, 4, 3}}, {N_PI, {3, 4, 0}}};
    const vector3 at(2, 0, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        target->setTranslation(at);
        target->setRotation(vector3(0, c.yaw, 0));
        camera->setTranslation(at + c.offset);
        // A small speed is given first, so that the zero below proves the camera was stopped and
        // not just never started.
        camera->setSpeed(0.1f);
        step(camera);
        // already within a step: it stays and stops
        expectNear(camera->getPosition(), at + c.offset);
        EXPECT_EQ(camera->getSpeed(), 0.0f);
        // The camera looks along its negative z axis, hence the factor of -1.
        expectNear(camera->getTransformation().z_component() * -1.0f, normalised(at - camera->getPosition()));
        expectNear(camera->getListener().GetTransform().pos_component(), at + c.offset);
    }
}

TEST_F(CameraTest, ThirdPersonAcceleratesToItsTopSpeedBrakesInTimeAndSnapsAtTheEnd)
{
    place("target", "marker");
    ZRV_GO_Camera* camera = follower();
    const vector3 wanted(-3, 4, 0);
    // Far enough away that braking plays no part: the five steps cover about 7 of the 100 metres.
    camera->setTranslation(wanted + vector3(0, 0, 100));
    // An acceleration of 2 over half a second adds 1 per step, until the top speed of 4 is
    // reached.
    for (float expected : {1.0f, 2.0f, 3.0f, 4.0f, 4.0f}) {
        step(camera);
        EXPECT_FLOAT_EQ(camera->getSpeed(), expected);
    }
    expectNear(camera->getDirection(), vector3(0, 0, -1));

    // within v² / 2a = 4 m it brakes by a × t
    camera->setTranslation(wanted + vector3(0, 0, 3));
    step(camera);
    EXPECT_FLOAT_EQ(camera->getSpeed(), 3.0f);

    // one step would reach the point: there at once, and stopped
    camera->setTranslation(wanted + vector3(0, 0, 1));
    step(camera);
    expectNear(camera->getPosition(), wanted);
    EXPECT_EQ(camera->getSpeed(), 0.0f);
}

TEST_F(CameraTest, TargetIsLookedUpByNameUntilFoundAndAgainAfterItDied)
{
    ZRV_GO_Camera* camera = follower("later");
    ZRV_AI_CameramanThirdPerson* man = thirdPerson(camera);
    camera->setTranslation(vector3(5, 5, 5));
    step(camera);
    // With no object of that name the camera stays where it is and no error is raised, so a camera
    // may be loaded before its target.
    EXPECT_EQ(man->getTarget(), nullptr);
    expectNear(camera->getPosition(), vector3(5, 5, 5));
    EXPECT_EQ(camera->getSpeed(), 0.0f);

    ZRV_GO_GameObject* first = place("later", "marker");
    // The lookup happens when the target is asked for; no step is needed in between.
    EXPECT_EQ(man->getTarget(), first);
    level->releaseGameObject(first);
    ZRV_GO_GameObject* second = place("later", "marker");
    // The released object must not be handed out again. The name is looked up afresh and finds the
    // new one.
    EXPECT_EQ(man->getTarget(), second);
}

TEST_F(CameraTest, OnlyAnActiveCameramanDrivesItsCamera)
{
    ZRV_GO_Camera* camera = placeCamera("follow", followBody("nobody"));
    EXPECT_FALSE(camera->getCameraman()->isActive());
    // Speed and direction are set and would move the camera by 1 metre, yet it stays put because
    // its cameraman is off.
    camera->setSpeed(2.0f);
    camera->setDirection(vector3(0, 0, 1));
    step(camera);
    expectNear(camera->getPosition(), vector3(0, 0, 0));

    // the level switches the active camera's cameraman with freeze and unfreeze
    ASSERT_TRUE(level->activateCamera("follow"));
    level->unfreeze();
    EXPECT_TRUE(camera->getCameraman()->isActive());
    level->freeze();
    EXPECT_FALSE(camera->getCameraman()->isActive());

    // the free cameraman ignores both
    ZRV_AI_Cameraman* free = static_cast<ZRV_GO_Camera*>(level->findGameObject("camera"))->getCameraman();
    // The free cameraman reports itself active even after being told to stop, so freezing a level
    // doesn't block it.
    free->deactivate();
    EXPECT_TRUE(free->isActive());
}

// A cameraman without a target leaves speed and direction as they are.
TEST_F(CameraTest, CameraMovesBySpeedAndDirectionOrThroughItsBody)
{
    ZRV_GO_Camera* plain = follower("nobody");
    plain->setSpeed(2.0f);
    plain->setDirection(vector3(0, 0, 1));
    // The time scale shortens the step: speed 2 × 0.5 s × 0.5 gives the 0.5 metres expected below.
    plain->setTimeScale(0.5);
    step(plain, 0.5);
    expectNear(plain->getPosition(), vector3(0, 0, 0.5f));

    ZRV_GO_Camera* physical = placeCamera("physical", followBody("nobody", kSphereBody));
    physical->activateCameraman();
    auto* agent = static_cast<ZRV_PHY_Agent*>(physical->getPhysicalAgent());
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->hasBody());
    physical->setSpeed(2.0f);
    physical->setDirection(vector3(0, 0, 1));
    step(physical);
    // With a body, the update just sets the velocity and wakes the body. The position stays, as no
    // physics step runs here.
    expectNear(agent->getLinearVelocity(), vector3(0, 0, 2));
    EXPECT_TRUE(agent->isBodyEnabled());
    expectNear(physical->getPosition(), vector3(0, 0, 0));  // the physics step moves it
    physical->setSpeed(0.0f);
    step(physical);
    // A camera at rest switches its body off, so the physics can't let it drift or fall.
    EXPECT_FALSE(agent->isBodyEnabled());
}

TEST_F(CameraTest, ChangedHeightBlendIsKeptInTheCreatorAndRestored)
{
    ZRV_GO_Camera* camera = follower();
    // The blend still equals the prototype's 0.5, so there is nothing to save.
    EXPECT_EQ(saved(camera)->Find("camera"), nullptr);

    thirdPerson(camera)->setHeightBlend(0.25f);
    ZRV_PRM_Creator* creator = saved(camera);
    auto* block = static_cast<ZRV_PRM_Parameters*>(creator->Find("camera"));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetClass()->GetName(), "zrvprmcamera");
    EXPECT_FLOAT_EQ(block->getParam(ZRV_PRM_Parameters::P_STATE).getFloat(), 0.25f);
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_TYPE));

    // reborn saves once more and releases the camera, so camera, creator and block must not be
    // used from here on.
    auto* again = static_cast<ZRV_GO_Camera*>(reborn(camera));
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(thirdPerson(again)->getHeightBlend(), 0.25f);
}

// The hero camera's limits, set on a third-person cameraman the way the
// hero camera sets them.
class ClampedCameraman : public ZRV_AI_CameramanThirdPerson
{
public:
    ClampedCameraman()
    {
        m_b_pitch_clamp = true;
        m_f_min_pitch = -1.57f;
        m_f_max_pitch = -0.62f;
    }
    // Runs the aiming step directly and reads the pitch back from the camera, so setGameObject has
    // to be called before this.
    float pitchFor(const vector3& from, const vector3& to)
    {
        orient(from, to);
        return getGameObject()->getRotation().x;
    }
};

TEST_F(CameraTest, ClampedPitchTakesTheNearerLimit)
{
    ZRV_GO_Camera* camera = follower("nobody");
    camera->setRotation(vector3(0, 0, 0.3f));
    // A second cameraman for the same camera, made by hand and not owned by it, which is why it is
    // released at the end.
    auto* clamped = new ClampedCameraman;
    clamped->setGameObject(camera);
    struct Case { vector3 to; float pitch; };
    // Looking down 45 degrees gives -0.785, between the limits, and is kept. Level (0) and upward
    // (0.785) both end at -0.62. The steep case comes to about -1.5706, just past -1.57, and is
    // cut there.
    const Case cases[] = {
        {{0, 0, -5}, -0.62f},               // level with the target
        {{0, -5, -5}, -N_PI / 4},           // inside the limits
        {{0, -5, -0.001f}, -1.57f},         // straight down
        {{0, 5, -5}, -0.62f},               // looking up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(clamped->pitchFor(vector3(0, 0, 0), c.to), c.pitch, 1e-4f);
        EXPECT_FLOAT_EQ(camera->getRotation().z, 0.3f);  // roll stays
    }
    clamped->Release();
}

TEST_F(CameraTest, FreeCameramanSpeedFactorDoublesUpToThirtyAndHalvesDownToOne)
{
    ZRV_GO_Camera* camera = static_cast<ZRV_GO_Camera*>(level->findGameObject("camera"));
    ZRV_AI_Cameraman* man = camera->getCameraman();
    // Goes through the script commands, which reach the cameraman by way of its camera.
    const std::string call = "lookup('" + std::string(camera->GetFullName().Get()) + "'):getcameraman():";
    // The factor starts at 1. Doubling 16 would give 32, so it stops at 30, and a further call
    // changes nothing.
    for (float expected : {2.0f, 4.0f, 8.0f, 16.0f, 30.0f, 30.0f}) {
        ASSERT_TRUE(lua(call + "speedup()"));
        EXPECT_FLOAT_EQ(man->getSpeedFactor(), expected);
    }
    // Going down from 30 doesn't retrace the values of the way up. Half of 1.875 would be 0.9375,
    // so the last steps stay at 1.
    for (float expected : {15.0f, 7.5f, 3.75f, 1.875f, 1.0f, 1.0f}) {
        ASSERT_TRUE(lua(call + "speeddown()"));
        EXPECT_FLOAT_EQ(man->getSpeedFactor(), expected);
    }
    // outside fly mode the camera stands
    camera->setSpeed(3.0f);
    step(camera);
    EXPECT_EQ(camera->getSpeed(), 0.0f);
}

// "w", "s" and "u" are held from the first frame on.
class CameraInputTest : public CameraTest
{
protected:
    void SetUp() override
    {
        home.write("feed.txt", "0 key w down\n0 key s down\n0 key u down\n");
        // The feed and the variable are set before the base set-up runs, so that they are in place
        // when the level and its input start.
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        CameraTest::SetUp();
        // The keys mean nothing to the cameramen until they are mapped to the names that these ask
        // for.
        ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                        "input:map('keyb0:w.down', 'ffwd') input:map('keyb0:s.down', 'fback') "
                        "input:map('keyb0:u.down', 'camup') input:endmap()"));
        // One frame takes in the key events, so the keys count as held before a test starts.
        frames(1);
    }
    void TearDown() override
    {
        CameraTest::TearDown();
        // The variable belongs to the whole process; left set, it would feed these keys to later
        // tests.
        unsetenv("ZRV_INPUT");
    }
};

TEST_F(CameraInputTest, FlyingBackAndForthAtOnceFliesBack)
{
    ZRV_GO_Camera* camera = static_cast<ZRV_GO_Camera*>(level->findGameObject("camera"));
    // A turn of 1 radian keeps the flight off the world's axes, so a move along plain z would be
    // noticed.
    camera->setRotation(vector3(0, 1, 0));
    const vector3 start = camera->getPosition();
    const vector3 back = camera->getTransformation().z_component();
    // Fly mode is on for this single step and is switched off again before the checks.
    game->toggleFlyMode();
    step(camera, 0.25);
    game->toggleFlyMode();
    expectNear(camera->getDirection(), back);
    EXPECT_FLOAT_EQ(camera->getSpeed(), 4.0f);  // the demo camera's linearvelocity
    // Speed 4 for 0.25 seconds makes 1 metre, along the positive z axis that points behind the
    // camera.
    expectNear(camera->getPosition(), start + back * 1.0f);
}

TEST_F(CameraInputTest, CamUpRaisesTheHeightBlendToOneWhileGameInputIsActive)
{
    ZRV_AI_CameramanThirdPerson* man = thirdPerson(follower("nobody"));
    // Placed after the camera, which finds it by name at its next step.
    place("nobody", "marker");
    // The blend starts at 0.5 and gains 0.1 per half-second step; once at 1.0 it stays there
    // although the key is still held.
    for (float expected : {0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.0f}) {
        step(man->getGameObject());
        EXPECT_NEAR(man->getHeightBlend(), expected, 1e-5f);
    }
    // without a settings object game input never becomes active
    man->setHeightBlend(0.5f);
    ASSERT_TRUE(lua("delete('/run/settings')"));
    ASSERT_EQ(game->getSettings(), nullptr);
    step(man->getGameObject());
    EXPECT_FLOAT_EQ(man->getHeightBlend(), 0.5f);
}

class LightTest : public CameraTest
{
protected:
    ZRV_GO_Light* lamp()
    {
        ZRV_GO_GameObject* object = place("lamp", "light_sun");
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::LIGHT);
        return static_cast<ZRV_GO_Light*>(object);
    }
    // Builds the text of a call on the object by its full path, to be run as a command or put
    // inside a larger expression.
    std::string on(ZRV_GO_GameObject* object, const std::string& command)
    {
        return "lookup('" + std::string(object->GetFullName().Get()) + "'):" + command;
    }
};

TEST_F(LightTest, ScriptColoursReadBackAndOnlyRealChangesAreSavedAndRestored)
{
    ZRV_GO_Light* light = lamp();
    // The colour as the prototype gives it, kept to compare with after the light has been made
    // anew.
    const vector4 ambient = light->getColour(ZRV_GO_Light::AMBIENT);
    EXPECT_EQ(saved(light)->Find("light"), nullptr);

    ASSERT_TRUE(lua(on(light, "setdiffuse(1, 0, 0, 1)")));
    // The getter returns four separate values; the table gathers them into one string.
    EXPECT_EQ(luaValue("table.concat({" + on(light, "getdiffuse()") + "}, ' ')"), "1 0 0 1");
    // Red moves by 0.000005, too little to count as a change, so ambient must be missing from the
    // block although it was set.
    ASSERT_TRUE(lua(on(light, "setambient(") + std::to_string(ambient.x + 0.000005f) + ", " +
                    std::to_string(ambient.y) + ", " + std::to_string(ambient.z) + ", " +
                    std::to_string(ambient.w) + ")"));
    ZRV_PRM_Creator* creator = saved(light);
    auto* block = static_cast<ZRV_PRM_Parameters*>(creator->Find("light"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isParam(ZRV_PRM_Parameters::P_DIFFUSE));
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_AMBIENT));
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_SPECULAR));

    // the creator's own block wins over the prototype's
    auto* again = static_cast<ZRV_GO_Light*>(reborn(light));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getColour(ZRV_GO_Light::DIFFUSE).isequal(vector4(1, 0, 0, 1), 1e-6f));
    EXPECT_TRUE(again->getColour(ZRV_GO_Light::AMBIENT).isequal(ambient, 1e-4f));
}

TEST_F(LightTest, AFrozenLevelStillRendersItsLights)
{
    ZRV_GO_Light* light = lamp();
    // The scene node is a child of the light object, so it is recognised by its full path among
    // the attached roots.
    const nString node = light->GetFullName() + "/light";
    level->freeze();
    // The frame has to run while the level is frozen; the contexts looked through below come from
    // it.
    frames(1);
    nSceneServer* scene = nSceneServer::Instance();
    ASSERT_NE(scene, nullptr);
    bool attached = false;
    for (int i = 0; i < scene->GetNumAttachedContexts(); i++) {
        nSceneNode* root = scene->GetAttachedContext(i).GetRootNode();
        attached = attached || (root && root->GetFullName() == node);
    }
    EXPECT_TRUE(attached);
}

TEST_F(LightTest, CamerasAndLightsWithoutPrototypeMakeNoCreator)
{
    // These objects come straight from the kernel, without a creator or a prototype. There is
    // nothing a new creator could refer to, so null is the expected answer.
    nKernelServer* ks = nKernelServer::Instance();
    for (const char* module : {"zrvgocamera", "zrvgolight"}) {
        nRoot* bare = ks->New(module, nString::Printf("/bare_%s", module).Get());
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(static_cast<ZRV_GO_GameObject*>(bare)->createCreator(), nullptr) << module;
        bare->Release();
    }
}

}  // namespace
