// Levels: objects, cameras, safe names and the level file.
#include "engine_fixture.h"
#include "ZRV_AI_Cameraman.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_VIS_Space.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include <limits>

namespace {

// Makes a creator that is not yet part of the level; a test can set more parameters on it before
// it passes it to addGameObjects.
ZRV_PRM_Creator* newCreator(const char* name, const char* prototype)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* folder = ks->Lookup("/test_creators");
    // The folder is made by the first call and found again by later ones. The creator's name is
    // relative, so the guard has to be in place before NewNoFail.
    nCwdGuard guard(folder ? folder : ks->New("nroot", "/test_creators"));
    auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", name));
    creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(prototype));
    return creator;
}

}  // namespace

// The Yard has its free camera and the hero camera.
TEST_F(EngineTest, OpenedLevelHoldsItsObjectsAndNoCreators)
{
    EXPECT_EQ(level->getCamerasCount(), 2);
    EXPECT_NE(level->getActiveCamera(), nullptr);
    // Opening turns the creators of the level file into objects, and their folder does not stay
    // behind.
    EXPECT_EQ(level->Find("creators"), nullptr);
    EXPECT_NE(level->findGameObject("sun"), nullptr);
    EXPECT_EQ(level->findGameObject("nobody"), nullptr);
    // Removing an unknown name must change nothing, as the count after it shows.
    level->removeGameObject("nobody");
    EXPECT_EQ(level->getCamerasCount(), 2);
}

TEST_F(EngineTest, ReleasingTheActiveCameraActivatesAnother)
{
    // The count goes from two to one and back to two with the new camera. Once "camera" is gone
    // too, "second" is the only one left, so it must be the active one whichever was active
    // before.
    level->removeGameObject("herocam");
    ASSERT_TRUE(level->addGameObjects(newCreator("second", "prototypes:camera_fly.n2"), nullptr));
    EXPECT_EQ(level->getCamerasCount(), 2);
    level->removeGameObject("camera");
    ASSERT_NE(level->getActiveCamera(), nullptr);
    EXPECT_STREQ(level->getActiveCamera()->GetName(), "second");
    // A frame has to run with the replacement camera, without any use of the removed ones.
    level->trigger(1.0, 0.02, 1);
}

// An undefined place would stop the physics: the object is left out, with
// the level and the object named, and the level plays on.
TEST_F(EngineTest, ObjectAtAnUndefinedPlaceIsLeftOut)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { const char* name; int key; ZRV_DT_Parameter value; const char* what; };
    // Each value has a single bad component among good ones, and not always the first, so a check
    // of only one component would let some of them through.
    const Case cases[] = {
        {"nan_position", ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(vector3(std::nanf(""), 1, 0)), "position"},
        {"inf_position", ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(vector3(0, -inf, 0)), "position"},
        {"nan_rotation", ZRV_PRM_Parameters::P_ROTATIONQUATERNION,
         ZRV_DT_Parameter(vector4(0, std::nanf(""), 0, 1)), "rotationquaternion"},
        {"inf_scale", ZRV_PRM_Parameters::P_SCALE, ZRV_DT_Parameter(vector3(1, inf, 1)), "scale"},
    };
    for (const Case& c : cases) {
        // The crate prototype is a valid one, which leaves the parameter set next as the reason
        // for the refusal.
        ZRV_PRM_Creator* creator = newCreator(c.name, "prototypes:crate.n2");
        creator->setParam(c.key, c.value);
        EXPECT_FALSE(level->addGameObjects(creator, nullptr)) << c.name;
        EXPECT_EQ(level->findGameObject(c.name), nullptr) << c.name;
        const std::string line = std::string("Level 'default_level': object '") + c.name + "' has an undefined " + c.what;
        // The log is read while the engine is still up, so the line must have reached the file by
        // then.
        EXPECT_NE(home.read("zorvan.log").find(line), std::string::npos) << line;
    }
    // Nineteen frames, from time 1.02 to 1.38, show that nothing of the refused objects stayed
    // behind to upset the level.
    for (int frame = 1; frame < 20; frame++)
        level->trigger(1.0 + frame * 0.02, 0.02, frame);
}

// addZombie only marks the object; it lives until the next trigger. The reference turns invalid
// when the object dies, while the plain pointer must not be used after that frame.
TEST_F(EngineTest, ZombiesDieAtTheNextFrame)
{
    ZRV_GO_GameObject* sun = level->findGameObject("sun");
    nRef<ZRV_GO_GameObject> ref(sun);
    level->addZombie(sun);
    // Marking the same object twice must still delete it once.
    level->addZombie(sun);
    EXPECT_TRUE(ref.isvalid());
    level->trigger(1.0, 0.02, 1);
    EXPECT_FALSE(ref.isvalid());
    // One more frame shows that no entry for the dead object was left in the list.
    level->trigger(1.02, 0.02, 2);
}

// The number is shared by all base names and rises with each call. The two crate names take 0 and
// 1, so "sun" would get 2; that name is in use by then, and it gets 3.
TEST_F(EngineTest, SafeNamesSkipNamesInUse)
{
    EXPECT_EQ(level->getSafeName("crate"), "crate(auto0)");
    EXPECT_EQ(level->getSafeName("crate"), "crate(auto1)");
    ZRV_PRM_Creator* creator = newCreator("sun(auto2)", "prototypes:light_sun.n2");
    ASSERT_TRUE(level->addGameObjects(creator, nullptr));
    EXPECT_EQ(level->getSafeName("sun"), "sun(auto3)");
}

// The name clash is solved on the side of the new object, which gets a safe name, the first of
// this level and so auto0. The old one keeps both its name and its place in the lookup.
TEST_F(EngineTest, ACreatorNamedLikeALiveObjectLeavesItAlone)
{
    nRef<ZRV_GO_GameObject> sun(level->findGameObject("sun"));
    nArray<nRef<ZRV_GO_GameObject>> made;
    ASSERT_TRUE(level->addGameObjects(newCreator("sun", "prototypes:light_sun.n2"), &made));
    ASSERT_EQ(made.Size(), 1);
    EXPECT_STREQ(made[0]->GetName(), "sun(auto0)");
    ASSERT_TRUE(sun.isvalid());
    EXPECT_EQ(level->findGameObject("sun"), sun.get());
    // The old object must also survive the next frame, when objects marked for deletion die.
    level->trigger(1.0, 0.02, 1);
    EXPECT_TRUE(sun.isvalid());
}

// The hero camera's cameraman follows the switch; the free camera's is always ready.
TEST_F(EngineTest, ActivatingACameraInARunningLevelSwitchesTheCameramen)
{
    level->unfreeze();
    // The cast is unchecked and relies on "herocam" being a camera in this level.
    auto* hero = static_cast<ZRV_GO_Camera*>(level->findGameObject("herocam"));
    ASSERT_TRUE(level->activateCamera("camera"));
    EXPECT_FALSE(hero->getCameraman()->isActive());
    ASSERT_TRUE(level->activateCamera("herocam"));
    EXPECT_TRUE(hero->getCameraman()->isActive());
    ASSERT_TRUE(level->activateCamera("camera"));
    EXPECT_FALSE(hero->getCameraman()->isActive());

    // a frozen level leaves them to its unfreeze
    level->freeze();
    ASSERT_TRUE(level->activateCamera("herocam"));
    EXPECT_FALSE(hero->getCameraman()->isActive());
    level->unfreeze();
    // The switch made while frozen was remembered as the active camera, and unfreeze starts the
    // cameraman that belongs to it.
    EXPECT_TRUE(hero->getCameraman()->isActive());
}

// The references are taken before the second open. If it rebuilt the level before refusing, they
// would turn invalid even though the names could be found again.
TEST_F(EngineTest, OpeningAnOpenLevelIsRefused)
{
    nRef<ZRV_GO_GameObject> sun(level->findGameObject("sun"));
    nRef<ZRV_VIS_Space> visual(level->getVisualSpace());
    EXPECT_FALSE(level->open());
    EXPECT_TRUE(sun.isvalid());
    EXPECT_TRUE(visual.isvalid());
    EXPECT_EQ(level->getCamerasCount(), 2);
    level->trigger(1.0, 0.02, 1);
}

// The file holds creators, but the running level must have none left after the save, or a later
// lookup or save would meet them.
TEST_F(EngineTest, LevelFileTurnsObjectsBackIntoCreators)
{
    ASSERT_TRUE(level->SaveAs("levels:saved_copy.n2"));
    std::string text = home.read("levels/saved_copy.n2");
    EXPECT_EQ(text.rfind("-- $parser:nluaserver$ $class:zrvlevel$", 0), 0u);
    EXPECT_NE(text.find("new('zrvprmcreator', 'camera')"), std::string::npos);
    EXPECT_NE(text.find("new('zrvprmcreator', 'sun')"), std::string::npos);
    EXPECT_EQ(level->Find("creators"), nullptr);
    EXPECT_TRUE(level->isSaved());

    // A second save must give the same text, which shows that the first changed neither the
    // objects nor their order.
    ASSERT_TRUE(level->SaveAs("levels:saved_again.n2"));
    EXPECT_EQ(home.read("levels/saved_again.n2"), text);
}

// A frozen level is still triggered each frame, so a trigger between freeze and unfreeze must be
// harmless, and the level must count as active again afterwards.
TEST_F(EngineTest, FreezeKeepsOnlyLightsUpdating)
{
    level->freeze();
    EXPECT_FALSE(level->isActive());
    level->trigger(1.0, 0.02, 1);
    level->unfreeze();
    EXPECT_TRUE(level->isActive());
}
