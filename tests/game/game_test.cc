// The game object: frame timing, level requests, save games, settings, game file.
#include "engine_fixture.h"
#include "ZRV_Settings.h"
#include "file/nfileserver2.h"
#include <ctime>
#include <thread>

TEST(FrameTimeTest, ScaledThenClamped)
{
    struct Case { double delta, scale, expected; };
    const Case cases[] = {
        {0.1, 1.0, 0.1}, {1.0, 1.0, 0.25}, {0.0, 1.0, 0.0001}, {-0.5, 1.0, 0.0001},
        {0.2, 0.5, 0.1}, {2.0, 0.5, 0.25}, {0.1, 0.0, 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZRV_Game::clampFrameTime(c.delta, c.scale), c.expected) << c.delta << " x " << c.scale;
}

TEST_F(EngineTest, RequestingTheActiveLevelAgainKeepsIt)
{
    nRef<ZRV_Level> before(level);
    EXPECT_TRUE(game->activateLevelNow("levels:default_level.n2"));
    EXPECT_EQ(game->getActiveLevel(), before.get());
    EXPECT_TRUE(level->isActive());
}

TEST_F(EngineTest, RestartLoadsTheLevelAgainFromItsFile)
{
    nRef<ZRV_Level> before(level);
    ASSERT_TRUE(game->restartLevel());
    EXPECT_FALSE(before.isvalid());
    ZRV_Level* after = game->getActiveLevel();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isOpen());
    EXPECT_TRUE(after->isActive());
    EXPECT_FALSE(after->isPermanent());
    EXPECT_NE(after->findGameObject("camera"), nullptr);
}

TEST_F(EngineTest, MissingLevelFailsTheSwitch)
{
    EXPECT_FALSE(game->activateLevelNow("levels:no_such_level.n2"));
}

// Save files are named by the second, so two saves share a second only when
// they start right after one begins.
static void waitForNextSecond()
{
    const std::time_t now = std::time(nullptr);
    while (std::time(nullptr) == now)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(EngineTest, SaveGamesAreListedNewestFirstAndNeverShareAFile)
{
    waitForNextSecond();
    game->saveGame(-1, "first");
    ASSERT_EQ(game->getSavesNumber(), 1);
    ZRV_DT_String file, description;
    game->getSave(0, file, description);
    EXPECT_EQ(description, "first");
    EXPECT_TRUE(nFileServer2::Instance()->FileExists(file.Get()));
    EXPECT_EQ(level->getLevelName(), "first");

    // a second save in the same second replaces the file and its slot
    game->saveGame(-1, "again");
    EXPECT_EQ(game->getSavesNumber(), 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    game->saveGame(0, "overwritten");
    ASSERT_EQ(game->getSavesNumber(), 1);
    ZRV_DT_String newFile;
    game->getSave(0, newFile, description);
    EXPECT_NE(newFile, file);
    EXPECT_FALSE(nFileServer2::Instance()->FileExists(file.Get()));
    EXPECT_EXIT(game->getSave(1, file, description), ::testing::ExitedWithCode(1),
                "i_slot >= 0 && i_slot < m_arr_saves.Size\\(\\)");
}

TEST_F(EngineTest, SavedGameLoadsAsALevel)
{
    game->saveGame(-1, "checkpoint");
    ZRV_DT_String file, description;
    game->getSave(0, file, description);
    ASSERT_TRUE(game->activateLevelNow(file));
    ZRV_Level* loaded = game->getActiveLevel();
    EXPECT_EQ(loaded->getLevelName(), "checkpoint");
    EXPECT_EQ(loaded->getOriginal(), "levels:default_level.n2");
    EXPECT_NE(loaded->findGameObject("camera"), nullptr);
    EXPECT_NE(loaded->findGameObject("sun"), nullptr);
}

TEST_F(EngineTest, GameFileIsTheSameBytesWhenSavedTwice)
{
    game->saveAsKnownObject();
    std::string first = home.read("system/game.n2");
    game->saveAsKnownObject();
    EXPECT_EQ(home.read("system/game.n2"), first);
    EXPECT_NE(first.find("call('settitle', 'Zorvan Demo')"), std::string::npos);
    EXPECT_NE(first.find("call('setactivelevel', 'levels:default_level.n2')"), std::string::npos);
}

TEST_F(EngineTest, SettingsKeepEveryVolumeAcrossASave)
{
    ZRV_Settings* settings = game->getSettings();
    ASSERT_NE(settings, nullptr);
    settings->setVolume(3, 0.25f);
    game->saveSettings();
    std::string text = home.read("xdg/Tamberlin Soft/settings.n2");
    EXPECT_NE(text.find("call('setvolume', 'ambient', 0.25)"), std::string::npos);
    EXPECT_NE(text.find("call('addcontrol', 'fly', 'keyb0:f1.pressed')"), std::string::npos);
}

TEST_F(EngineTest, ResetWithAMissingTemplateKeepsTheSettings)
{
    nRef<ZRV_Settings> before(game->getSettings());
    game->resetSettings("system:settings/missing.n2");
    EXPECT_EQ(game->getSettings(), before.get());
    game->resetSettings("system:settings/default.n2");
    ASSERT_NE(game->getSettings(), nullptr);
    EXPECT_FALSE(before.isvalid());
    EXPECT_GT(game->getSettings()->getControlsNumber(), 0);
}
