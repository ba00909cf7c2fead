#ifndef PICK_FIXTURE_H
#define PICK_FIXTURE_H
// The engine booted in this process on a copy of the demo, with the game
// open and its first level active; that level has a pick space and its
// camera stands at (0, 2, 8) looking down -z. A fixture may give the game
// an input feed.
#include "game_fixture.h"
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_PRM_Creator.h"
#include "kernel/nkernelserver.h"
#include <cstdlib>
#include <memory>

class PickTest : public ::testing::Test
{
protected:
    // The input the game plays, in the form of a ZRV_INPUT file; none by default.
    virtual std::string inputFeed() const { return ""; }

    void SetUp() override
    {
        // 20 frames of play after the 18 of the Yard's load screen
        home.exportEnvironment(18 + 20);
        unsetenv("ZRV_INPUT");
        if (!inputFeed().empty()) {
            home.write("feed.txt", inputFeed());
            setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        }
        home.write("prototypes/empty.n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n");
        engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        game = engine->findGame();
        ASSERT_TRUE(game->open());
        ASSERT_TRUE(game->switchLevel());
        level = game->getActiveLevel();
        ASSERT_NE(level, nullptr);
        space = level->getPickSpace();
        ASSERT_NE(space, nullptr);
        // the tests pick in the view of the Yard's free camera
        ASSERT_TRUE(level->activateCamera("camera"));
        // the scene's viewer is the camera from the first frame on; the demo
        // makes its props pickable then, and the tests start from none
        frame();
        space->clear();
    }
    void TearDown() override
    {
        if (engine) {
            game->close();
            engine->finish();
            engine.reset();
        }
        unsetenv("ZRV_INPUT");
    }

    // One level frame.
    void frame()
    {
        frameNumber++;
        level->trigger(frameNumber * 0.02, 0.02, frameNumber);
    }

    // A plain game object of the level at the position.
    ZRV_GO_GameObject* addObject(const char* name, const vector3& position)
    {
        nKernelServer* ks = nKernelServer::Instance();
        nCwdGuard guard(ks->New("nroot", "/test_creators"));
        auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", name));
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter("prototypes:empty.n2"));
        EXPECT_TRUE(level->addGameObjects(creator, nullptr));
        ZRV_GO_GameObject* obj = level->findGameObject(name);
        EXPECT_NE(obj, nullptr);
        obj->setTranslation(position);
        return obj;
    }

    // A game object made pickable, with a box pick geom.
    ZRV_PCK_Agent* addBox(const char* name, const vector3& position, const vector3& size, bool debug = false)
    {
        ZRV_PCK_Agent* agent = space->addGameObject(addObject(name, position));
        agent->addBox(size, debug);
        agent->synchronize();
        return agent;
    }

    ZRV_GO_GameObject* pickAt(float x, float y) { return level->pickAtMouse(vector2(x, y)); }

    // Closes the game and the engine, so that the log is complete.
    std::string finishAndReadLog()
    {
        TearDown();
        return home.read("zorvan.log");
    }

    TempHome home;
    std::unique_ptr<ZRV_Engine> engine;
    ZRV_Game* game = nullptr;
    ZRV_Level* level = nullptr;
    ZRV_PCK_Space* space = nullptr;
    int frameNumber = 0;
};

#endif
