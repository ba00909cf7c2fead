#ifndef ENGINE_FIXTURE_H
#define ENGINE_FIXTURE_H
// The engine booted in this process on a copy of the demo, with the game
// opened and its start level active.
#include "game_fixture.h"
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include <memory>

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home.exportEnvironment(1000);
        engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        game = engine->findGame();
        ASSERT_TRUE(game->open());
        ASSERT_TRUE(game->switchLevel());
        level = game->getActiveLevel();
        ASSERT_NE(level, nullptr);
    }
    void TearDown() override
    {
        game->close();
        engine->finish();
        engine.reset();
    }

    TempHome home;
    std::unique_ptr<ZRV_Engine> engine;
    ZRV_Game* game = nullptr;
    ZRV_Level* level = nullptr;
};

#endif
