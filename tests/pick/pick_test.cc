// Picking: the pick space and its agents, the pick server's mouse ray, the
// level's pick at the mouse and the developer key.
#include "pick_fixture.h"
#include "ZRV_PCK_Server.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_GO_Camera.h"
#include "mesh/nmesh2.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendeserver.h"
#include "ode/nopendespace.h"
#include "scene/nsceneserver.h"
#include "script/nscriptserver.h"

namespace {

// Boots the engine on the demo for each test and checks which game object a point in the view
// picks. An object handed to the pick space gets an agent; geoms are added to that agent, and it
// is synchronized before the pick. The ODE space, the registered tri-meshes and the debug shapes
// are shared state, which the tests inspect to see that removing, clearing and closing let go of
// them. The point (0.5, 0.5) looks straight along the camera's axis, where the test objects are
// placed, and points near 0 lie at the edge of the view.
const char* const PLATE_MESH =
    "type n3d2\nnumgroups 1\nnumvertices 4\nnumtris 2\nnumedges 0\nvertexcomps coord normal\n"
    "g 0 4 0 2 0 0\n"
    "v -1 -1 0 0 0 1\nv 1 -1 0 0 0 1\nv 1 1 0 0 0 1\nv -1 1 0 0 0 1\n";

// A model of shape nodes, each drawing the mesh.
std::string modelFile(const char* mesh, int shapes)
{
    // The header names the parser and the class of the root node. Each shape is made, selected,
    // given its mesh and left again with sel('..'); without that step the next part would be made
    // inside the one before. Two shapes give part0 and part1 side by side under the root.
    std::string text = "-- $parser:nluaserver$ $class:ntransformnode$\n";
    for (int i = 0; i < shapes; i++) {
        const std::string name = "part" + std::to_string(i);
        text += "new('nshapenode', '" + name + "')\nsel('" + name + "')\ncall('setmesh', '" + mesh + "')\nsel('..')\n";
    }
    return text;
}

// True when the scene server drew the pick space's debug shapes last frame.
bool debugShapesDrawn(ZRV_PCK_Space* space)
{
    // The contexts are those left from the last frame, so a change of the debug flag shows here
    // only after another frame().
    nSceneServer* scene = nSceneServer::Instance();
    for (int i = 0; i < scene->GetNumAttachedContexts(); i++)
        if (scene->GetAttachedContext(i).GetRootNode() == space->getVisGeoms())
            return true;
    return false;
}

}  // namespace

TEST_F(PickTest, ClassesAreRegisteredWithTheirTables)
{
    // The last column is the number of script commands a class has beyond its superclass, taken as
    // the difference of the two table sizes: zrvpckspace has three more than nroot, zrvpckagent
    // none beyond zrvagent.
    const struct { const char* module; const char* proper; const char* super; int own; } rows[] = {
        {"zrvpckserver", "ZRV_PCK_Server", "nroot", 1},
        {"zrvpckspace", "ZRV_PCK_Space", "nroot", 3},
        {"zrvpckagent", "ZRV_PCK_Agent", "zrvagent", 0},
        {"estdshapeloader", "eStdShapeLoader", "nresourceloader", 0},
    };
    for (const auto& row : rows) {
        nClass* cl = nKernelServer::Instance()->FindClass(row.module);
        ASSERT_NE(cl, nullptr) << row.module;
        EXPECT_STREQ(cl->GetProperName(), row.proper);
        EXPECT_STREQ(cl->GetSuperClass()->GetName(), row.super);
        EXPECT_EQ(int(cl->GetCmds().size() - cl->GetSuperClass()->GetCmds().size()), row.own) << row.module;
    }
    // the game's open makes the one loader
    EXPECT_TRUE(nKernelServer::Instance()->Lookup("/sys/stdshapeloader")->IsA("estdshapeloader"));
}

TEST_F(PickTest, TheNearerOfTwoOverlappingObjectsIsPicked)
{
    // the far one comes first: the depth decides, not the order
    addBox("far", vector3(0.0f, 2.0f, -4.0f), vector3(3.0f, 3.0f, 3.0f));
    // From the camera at z = 8 the ray along the axis meets this box's front at z = 0.5 after 7.5
    // units, and the far box's front at z = -2.5 after 10.5.
    addBox("near", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f));
    ASSERT_NE(pickAt(0.5f, 0.5f), nullptr);
    EXPECT_STREQ(pickAt(0.5f, 0.5f)->GetName(), "near");

    // an object follows its pose into the pick space
    ZRV_GO_GameObject* near = level->findGameObject("near");
    // The box reaches half a unit to each side, so 5 units aside takes it off the ray. The push
    // then hands the object's new pose to its agents before the next pick.
    near->setTranslation(vector3(5.0f, 2.0f, 0.0f));
    near->pushTransformToAgents();
    ASSERT_NE(pickAt(0.5f, 0.5f), nullptr);
    EXPECT_STREQ(pickAt(0.5f, 0.5f)->GetName(), "far");

    // Near the corner of the view the ray runs past both boxes, and a miss gives null.
    EXPECT_EQ(pickAt(0.02f, 0.02f), nullptr);
}

TEST_F(PickTest, NothingIsPickedWithoutPickGeomsOrPickSpace)
{
    // It stands in the middle of the view, so only the lack of an agent keeps it from being
    // picked.
    addObject("plain", vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(pickAt(0.5f, 0.5f), nullptr);
    // an object without pick geometry of its own joins with none
    space->addGameObject(level->findGameObject("plain"));
    EXPECT_EQ(space->getAgentsNumber(), 1);
    EXPECT_EQ(pickAt(0.5f, 0.5f), nullptr);

    home.write("levels/nopick.n2",
               "-- $parser:nluaserver$ $class:zrvlevel$\ncall('setactivecamera', 'camera')\nnew('nroot', 'creators')\n"
               "sel('creators')\nnew('zrvprmcreator', 'camera')\nsel('camera')\n"
               "call('setparamstring', 'prototype', 'prototypes:camera_fly.n2')\nsel('..')\nsel('..')\n");
    // The fixture's level and space still point at the first level, so the new one is fetched
    // through the game.
    ASSERT_TRUE(game->activateLevelNow("levels:nopick.n2"));
    EXPECT_EQ(game->getActiveLevel()->getPickSpace(), nullptr);
    EXPECT_EQ(game->getActiveLevel()->pickAtMouse(vector2(0.5f, 0.5f)), nullptr);
    // A frame of a level without a pick space has to run through as well; the check is that the
    // process survives it.
    game->getActiveLevel()->trigger(1.0, 0.02, 100);
}

TEST_F(PickTest, PrimitivesGetTheirSizesAndNamedDebugShapes)
{
    ZRV_PCK_Agent* agent = space->addGameObject(addObject("shapes", vector3(0.0f, 2.0f, 0.0f)));
    // A length of zero is accepted and raised to 0.000001, which shows in the geom's lengths and
    // in the mesh name below. A negative length is fatal, as the end of the test checks.
    ZRV_PCK_GeomRecord* box = agent->addBox(vector3(0.0f, 1.0f, 2.0f), true);
    ZRV_PCK_GeomRecord* sphere = agent->addSphere(0.25f, true);
    ZRV_PCK_GeomRecord* capsule = agent->addCapsule(0.5f, 1.0f, true);
    ZRV_PCK_GeomRecord* plain = agent->addBox(vector3(1.0f, 1.0f, 1.0f), false);
    ASSERT_EQ(agent->getGeomsNumber(), 4);

    EXPECT_TRUE(static_cast<nOpendeBoxGeom*>(box->m_ref_geom.get())->GetLengths().isequal(vector3(1e-6f, 1.0f, 2.0f), 1e-9f));
    // The name is the whole description of the shape: the standard-shape loader reads the kind and
    // the sizes from the parts between the underscores.
    EXPECT_STREQ(box->m_ref_debug_shape->GetMesh(), "box_0.000001_1.000000_2.000000");
    EXPECT_STREQ(sphere->m_ref_debug_shape->GetMesh(), "sphere_0.250000_16_16");
    // A capsule is shown as a plain cylinder with the radius 0.5 at both ends. Its length of 2 is
    // what the 1.0 passed in and a cap of 0.5 at each end come to.
    EXPECT_STREQ(capsule->m_ref_debug_shape->GetMesh(), "cylinder_0.500000_0.500000_2.000000_16_16");
    EXPECT_FALSE(plain->m_ref_debug_shape.isvalid());
    for (ZRV_PCK_GeomRecord* record : {box, sphere, capsule}) {
        nShapeNode* shape = record->m_ref_debug_shape.get();
        EXPECT_STREQ(shape->GetMeshResourceLoader(), "/sys/stdshapeloader");
        ASSERT_NE(shape->GetMeshObject(), nullptr);
        // A name the loader can't parse would still be set on the node, so the test also asks
        // whether the mesh was loaded from it.
        EXPECT_TRUE(shape->GetMeshObject()->IsLoaded()) << shape->GetMesh();
        EXPECT_TRUE(shape->GetVector(nShaderState::MatAmbient).isequal(vector4(1.0f, 1.0f, 1.0f, 0.5f), 0.0f));
        EXPECT_STREQ(shape->GetShader(nAbstractShaderNode::ColorPass), "shaders:default_solid.fx");
    }
    // The colour reaches shapes that exist already: the sphere was made with (1, 1, 1, 0.5) and
    // changes in place.
    agent->setDebugColor(vector4(0.0f, 1.0f, 0.0f, 0.2f));
    EXPECT_TRUE(sphere->m_ref_debug_shape->GetVector(nShaderState::MatAmbient).isequal(vector4(0.0f, 1.0f, 0.0f, 0.2f), 0.0f));
    // all debug shapes of one agent hang under its one debug node
    EXPECT_EQ(box->m_ref_debug_shape->GetParent(), agent->getDebugNode());
    EXPECT_EQ(capsule->m_ref_debug_shape->GetParent(), agent->getDebugNode());

    EXPECT_EXIT(agent->addBox(vector3(1.0f, -1.0f, 1.0f), false), ::testing::ExitedWithCode(1),
                "v_lengths.x >= 0 && v_lengths.y >= 0 && v_lengths.z >= 0");
}

TEST_F(PickTest, DebugShapesAreDrawnOnlyWhileTheDebugFlagIsSet)
{
    // The last argument gives the box a debug shape. Having one isn't enough to be drawn; the
    // space's flag decides, and each toggle is followed by a frame so that the scene server can
    // show its effect.
    addBox("crate", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), true);
    frame();
    EXPECT_FALSE(debugShapesDrawn(space));
    space->toggleDebug();
    frame();
    EXPECT_TRUE(debugShapesDrawn(space));
    const int shapes = nSceneServer::Instance()->GetNumShapesRendered();
    EXPECT_GE(shapes, 1);
    space->toggleDebug();
    frame();
    EXPECT_FALSE(debugShapesDrawn(space));
}

TEST_F(PickTest, TriMeshesComeFromTheModelsMeshesAndAreShared)
{
    // PLATE_MESH ends after the four corners of a 2 x 2 plate in the plane z = 0, and the test
    // adds the two triangles its header announces, so that it can choose the winding. 0 1 2 and 0
    // 2 3 run counter-clockwise seen from +z, the camera's side.
    home.write("meshes/plate.n3d2", std::string(PLATE_MESH) + "t 0 1 2\nt 0 2 3\n");
    home.write("models/plate.n2", modelFile("meshes:plate.n3d2", 1));
    auto* model = static_cast<nSceneNode*>(game->loadModel("models:plate.n2"));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->LoadResources());

    ZRV_PCK_Agent* first = space->addGameObject(addObject("plate1", vector3(0.0f, 2.0f, 0.0f)));
    ZRV_PCK_Agent* second = space->addGameObject(addObject("plate2", vector3(4.0f, 2.0f, 0.0f)));
    // Both agents take their geometry from the same model, but only the first asks for debug
    // shapes.
    EXPECT_TRUE(first->addShapeNodes(model, true));
    EXPECT_TRUE(second->addShapeNodes(model, false));
    first->synchronize();
    second->synchronize();
    ASSERT_EQ(first->getGeomsNumber(), 1);
    // The tri-mesh is registered under the mesh's name with _0 behind it. The second agent arrives
    // at the same id, which is how the two come to share one.
    EXPECT_EQ(first->getGeom(0)->m_str_trimesh_id, "meshes:plate.n3d2_0");
    EXPECT_STREQ(first->getGeom(0)->m_ref_debug_shape->GetMesh(), "meshes:plate.n3d2");
    EXPECT_FALSE(second->getGeom(0)->m_ref_debug_shape.isvalid());

    ASSERT_NE(pickAt(0.5f, 0.5f), nullptr);
    EXPECT_STREQ(pickAt(0.5f, 0.5f)->GetName(), "plate1");
    // the plate ends one unit beside its centre
    EXPECT_EQ(pickAt(0.5f, 0.3f), nullptr);

    // one registered tri-mesh for both, until the last lets go
    nOpendeServer* ode = nOpendeServer::Instance();
    ASSERT_NE(ode->FindTriMesh("meshes:plate.n3d2_0"), nullptr);
    // One reference for each of the two geoms; looking the tri-mesh up adds none.
    EXPECT_EQ(ode->FindTriMesh("meshes:plate.n3d2_0")->GetRefCount(), 2);
    level->removeGameObject("plate1");
    ASSERT_NE(ode->FindTriMesh("meshes:plate.n3d2_0"), nullptr);
    EXPECT_EQ(ode->FindTriMesh("meshes:plate.n3d2_0")->GetRefCount(), 1);
    level->removeGameObject("plate2");
    EXPECT_EQ(ode->FindTriMesh("meshes:plate.n3d2_0"), nullptr);
    // Removing the object from the level is enough: its geoms leave the ODE space without a call
    // to the pick space.
    EXPECT_EQ(space->getODESpace()->GetNumGeoms(), 0);
    model->Release();
}

TEST_F(PickTest, EveryShapeNodeOfATreeGivesATriMesh)
{
    home.write("meshes/plate.n3d2", std::string(PLATE_MESH) + "t 0 1 2\nt 0 2 3\n");
    home.write("models/three.n2", modelFile("meshes:plate.n3d2", 3));
    // This tree has a child node but no shape node, so addShapeNodes answers false and leaves the
    // agent's geoms as they were.
    home.write("models/none.n2", "-- $parser:nluaserver$ $class:ntransformnode$\nnew('ntransformnode', 'empty')\n");
    auto* three = static_cast<nSceneNode*>(game->loadModel("models:three.n2"));
    auto* none = static_cast<nSceneNode*>(game->loadModel("models:none.n2"));
    ASSERT_TRUE(three->LoadResources());

    ZRV_PCK_Agent* agent = space->addGameObject(addObject("thing", vector3(0.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(agent->addShapeNodes(three, false));
    // The three nodes draw the same mesh, yet each gives a geom of its own: sharing is for the
    // tri-mesh data, not for the geoms.
    EXPECT_EQ(agent->getGeomsNumber(), 3);
    EXPECT_FALSE(agent->addShapeNodes(none, false));
    EXPECT_EQ(agent->getGeomsNumber(), 3);
    three->Release();
    none->Release();
}

TEST_F(PickTest, BackFacesAreNotHit)
{
    // wound clockwise as the camera sees it
    home.write("meshes/back.n3d2", std::string(PLATE_MESH) + "t 0 2 1\nt 0 3 2\n");
    // The plate stands where plate1 is hit in the sharing test and has the same corners, so the
    // miss comes from the winding alone.
    ZRV_PCK_Agent* agent = space->addGameObject(addObject("back", vector3(0.0f, 2.0f, 0.0f)));
    ASSERT_NE(agent->addTriMesh("meshes:back.n3d2", "back_0", 0, nullptr, false), nullptr);
    agent->synchronize();
    EXPECT_EQ(pickAt(0.5f, 0.5f), nullptr);
}

TEST_F(PickTest, AMeshThatCannotBeReadGivesNoGeom)
{
    ZRV_PCK_Agent* agent = space->addGameObject(addObject("broken", vector3(0.0f, 2.0f, 0.0f)));
    // A failed read leaves nothing behind: no record, no geom counted on the agent and no tri-mesh
    // registered under the id.
    EXPECT_EQ(agent->addTriMesh("meshes:missing.n3d2", "missing_0", 0, nullptr, true), nullptr);
    EXPECT_EQ(agent->getGeomsNumber(), 0);
    EXPECT_EQ(nOpendeServer::Instance()->FindTriMesh("missing_0"), nullptr);
}

TEST_F(PickTest, UniqueNamesSkipNamesInUse)
{
    ZRV_PCK_Agent* agent = space->addGameObject(addObject("crate", vector3()));
    nRoot* parent = nKernelServer::Instance()->New("nroot", "/test_names");
    const nString first = agent->makeUniqueName(parent);
    // The number starts after the five letters of "crate". Where the count stands isn't known
    // here, so it is read from the first name: after crate7 the next would be crate8.
    const int next = std::atoi(first.Get() + 5) + 1;
    // New with a bare name makes the node in the current directory, so the guard puts the blocking
    // node under parent.
    nCwdGuard guard(parent);
    nKernelServer::Instance()->New("nroot", nString::Printf("crate%d", next).Get());
    // With crate8 taken the answer has to be crate9. Nothing here made a node of the first name,
    // so a mere request moves the count on.
    EXPECT_EQ(agent->makeUniqueName(parent), nString::Printf("crate%d", next + 1));
}

TEST_F(PickTest, RemovedClearedAndDeadObjectsLeaveNoGeoms)
{
    addBox("a", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), true);
    addBox("b", vector3(1.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(space->getODESpace()->GetNumGeoms(), 2);
    space->removeGameObject(level->findGameObject("a"));
    // Only the agent is gone; the object itself is still found in the level.
    EXPECT_FALSE(level->findGameObject("a")->isPick());
    EXPECT_EQ(space->getODESpace()->GetNumGeoms(), 1);
    // Removing an object that has no agent any more changes nothing, and b's agent stays.
    space->removeGameObject(level->findGameObject("a"));
    EXPECT_EQ(space->getAgentsNumber(), 1);
    space->clear();
    EXPECT_FALSE(level->findGameObject("b")->isPick());
    EXPECT_EQ(space->getODESpace()->GetNumGeoms(), 0);
    EXPECT_EQ(space->getAgentsNumber(), 0);

    // an agent whose object died behind the level's back can't be used
    ZRV_PCK_Agent* agent = addBox("c", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f));
    ZRV_GO_GameObject* c = level->findGameObject("c");
    // With this link cut, releasing the object leaves its agent in the pick space, so both
    // synchronizing the agent and a pick through the space come upon the dead object.
    c->setPickAgent(nullptr);
    c->Release();
    EXPECT_EXIT(agent->synchronize(), ::testing::ExitedWithCode(1), "Invalid pick object!");
    EXPECT_EXIT(pickAt(0.5f, 0.5f), ::testing::ExitedWithCode(1), "Invalid pick object!");
    // The exits above took place in child processes, so the agent still exists in this one.
    agent->Release();
}

TEST_F(PickTest, ScriptsMakeObjectsPickableAndAskTheServer)
{
    nScriptServer* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    addBox("crate", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f));
    nString result;
    // the start-up script's helper: twice, with a name the level lacks
    for (int i = 0; i < 2; i++)
        ASSERT_TRUE(script->Run("makePickable('default_level', 'sun', 'nobody')", result)) << result.Get();
    EXPECT_TRUE(level->findGameObject("sun")->isPick());
    // The two are crate and sun: the second run adds no second agent for sun, and the unknown name
    // adds none and raises no script error.
    EXPECT_EQ(space->getAgentsNumber(), 2);

    // The point fills the %s. In Lua a nil hit makes the last line return 'none' without calling
    // getname on it.
    const char* const ask =
        "local pick = lookup('/levels/default_level'):getpickspace()\n"
        "local hit = lookup('/sys/servers/pick'):getmouseraycollision(pick, %s)\n"
        "return hit and hit:getname() or 'none'";
    ASSERT_TRUE(script->Run(nString::Printf(ask, "0.5, 0.5").Get(), result)) << result.Get();
    EXPECT_EQ(result, "crate");
    ASSERT_TRUE(script->Run(nString::Printf(ask, "0.02, 0.02").Get(), result)) << result.Get();
    EXPECT_EQ(result, "none");

    // what is no game object is refused with a log line
    ASSERT_TRUE(script->Run("lookup('/levels/default_level'):getpickspace():addgameobject(lookup('/sys'))", result));
    // The refusal isn't a script error: Run still returns true, and the count stays at 2.
    EXPECT_EQ(space->getAgentsNumber(), 2);
    ASSERT_TRUE(script->Run("lookup('/levels/default_level'):getpickspace():toggledebug()", result));
    EXPECT_TRUE(space->isDebug());
}

TEST_F(PickTest, ClosingTheLevelReleasesThePickSpace)
{
    addBox("crate", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), true);
    // An nRef turns invalid when its target dies, which a plain pointer can't tell. After the
    // close the fixture's space pointer dangles, so only the refs are asked.
    nRef<ZRV_PCK_Space> ref(space);
    nRef<nOpendeSpace> odeSpace(space->getODESpace());
    level->close();
    EXPECT_FALSE(ref.isvalid());
    EXPECT_FALSE(odeSpace.isvalid());
    EXPECT_EQ(nKernelServer::Instance()->Lookup("/run/default_level/pick/phygeoms"), nullptr);
}

// The developer keys, played by an input feed: F5 shows the debug shapes,
// G picks what the mouse points at.
class PickKeyTest : public PickTest
{
protected:
    std::string inputFeed() const override
    {
        // after the 24 frames of the Yard's load screen
        return "0 move 0.5 0.5\n26 key f5 down\n27 key f5 up\n29 key g down\n30 key g up\n";
    }
};

TEST_F(PickKeyTest, TheDeveloperKeyPicksTheObjectUnderTheMouse)
{
    addBox("crate", vector3(0.0f, 2.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), true);
    // The game's own loop plays the feed here, in place of the test's frame().
    game->run();
    EXPECT_TRUE(space->isDebug());
    EXPECT_TRUE(debugShapesDrawn(space));
    // The debug checks stand before this call, because it closes the game and the engine, and
    // space is gone afterwards. TearDown runs once more after the test and finds no engine.
    const std::string log = finishAndReadLog();
    EXPECT_NE(log.find("ZRV_Level: Picked game object: crate."), std::string::npos) << log;
}

// Behind the hero the pointer is hidden: G picks along the hero camera's aim, not at the mouse.
TEST_F(PickTest, BehindTheHeroThePickPointIsWhereTheHeroCameraAims)
{
    ASSERT_TRUE(level->activateCamera("herocam"));
    ZRV_GO_Camera* camera = level->getActiveCamera();
    frame();
    auto* cameraman = static_cast<ZRV_AI_CameramanZorvan*>(camera->getCameraman());
    // The static_cast above checks nothing, so the class is confirmed before getAimPoint is called
    // through the pointer.
    ASSERT_TRUE(cameraman->IsA("zrvaicameramanzorvan"));
    EXPECT_EQ(level->getPickPoint(vector2(0.05f, 0.05f)), cameraman->getAimPoint());
    ASSERT_TRUE(level->activateCamera("camera"));
    // With the free camera the mouse point comes back unchanged: the active camera decides which
    // point is used.
    EXPECT_EQ(level->getPickPoint(vector2(0.05f, 0.05f)), vector2(0.05f, 0.05f));
}
