// The game object: frame timing, level requests, save games, settings, game file.
#include "engine_fixture.h"
#include "ZRV_Settings.h"
#include "ZRV_GUI_Zorvan.h"
#include "file/nfileserver2.h"
#include "kernel/ntimeserver.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include <ctime>
#include <thread>
#include <filesystem>
#include <unistd.h>

TEST(FrameTimeTest, ScaledThenClamped)
{
    struct Case { double delta, scale, expected; };
    // The order of the two steps shows in {2.0, 0.5}: scaling first gives 1.0, clamped to 0.25,
    // while clamping first would give 0.125. A zero scale or a negative delta still yields the
    // minimum of 0.0001, so the frame time stays positive.
    const Case cases[] = {
        {0.1, 1.0, 0.1}, {1.0, 1.0, 0.25}, {0.0, 1.0, 0.0001}, {-0.5, 1.0, 0.0001},
        {0.2, 0.5, 0.1}, {2.0, 0.5, 0.25}, {0.1, 0.0, 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZRV_Game::clampFrameTime(c.delta, c.scale), c.expected) << c.delta << " x " << c.scale;
}

// The demo limits the frame rate to 60; under a fixed clock of 0.02 s each
// frame still advances the game by exactly one step.
TEST(FixedClockTest, EveryFrameOfTheLoopIsOneStep)
{
    TempHome home;
    home.exportEnvironment(40);
    auto engine = std::make_unique<ZRV_Engine>();
    engine->boot();
    ZRV_Game* game = engine->findGame();
    ASSERT_TRUE(game->open());
    const double start = nTimeServer::Instance()->GetTime();
    game->run();
    EXPECT_NEAR(game->getFrameTime(), 0.02, 1e-9);
    const double elapsed = game->getTime() - start;
    // The quotient must be a whole number: a single frame timed by the wall clock would leave a
    // fraction. The next check caps the total at 40 steps, which is 0.8 s, and accepts fewer.
    EXPECT_NEAR(elapsed / 0.02, std::round(elapsed / 0.02), 1e-6) << elapsed;
    EXPECT_LE(elapsed, 40 * 0.02 + 1e-9);
    game->close();
    engine->finish();
}

// Two frames a second of game time; the frame rate shown is the wall clock's.
TEST(FixedClockTest, TheFrameRateShownCountsRealFrames)
{
    // a fixed clock never waits for the frame limit: enough frames to span
    // a count of the wall clock even on a fast machine
    TempHome home;
    home.exportEnvironment(20000);
    // Has to come after exportEnvironment, which sets the step to 0.02 and would overwrite this
    // value.
    setenv("ZRV_TIMESTEP", "0.5", 1);
    auto engine = std::make_unique<ZRV_Engine>();
    engine->boot();
    ZRV_Game* game = engine->findGame();
    ASSERT_TRUE(game->open());
    game->toggleDevInfo();
    const double start = nTimeServer::GetRealTime();
    game->run();
    const double seconds = nTimeServer::GetRealTime() - start;
    // Looked up before close() and finish(), while the kernel and its variables still exist.
    auto* fps = static_cast<nEnv*>(nKernelServer::Instance()->Lookup("/sys/var/zrvFPS"));
    ASSERT_NE(fps, nullptr);
    ASSERT_GT(seconds, 0.25) << "too few frames to count";
    // counted in game time it would show 2; a busy machine still draws more
    EXPECT_GT(fps->GetI(), 4);
    game->close();
    engine->finish();
}

TEST_F(EngineTest, RequestingTheActiveLevelAgainKeepsIt)
{
    // An nRef turns invalid when its object is destroyed, so a reloaded level that landed at the
    // same address could not pass for the old one.
    nRef<ZRV_Level> before(level);
    EXPECT_TRUE(game->activateLevelNow("levels:default_level.n2"));
    EXPECT_EQ(game->getActiveLevel(), before.get());
    EXPECT_TRUE(level->isActive());
}

TEST_F(EngineTest, RestartLoadsTheLevelAgainFromItsFile)
{
    nRef<ZRV_Level> before(level);
    ASSERT_TRUE(game->restartLevel());
    // The restart destroyed the old level, so the fixture's level pointer is stale from here on
    // and the checks below use a freshly fetched one.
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

// A level or save that does not load leaves the running level running, and
// says which file failed and why.
TEST_F(EngineTest, LevelThatDoesNotLoadKeepsTheRunningLevel)
{
    // Each file fails at a different stage. The first has a valid header but broken Lua on its
    // second line, hence the ":2:" in the expected reason. The second names another class than a
    // level. The third is a level and loads, but its 'pick' child is a plain nroot and the level
    // then refuses to open.
    home.write("levels/garbage.n2", "-- $parser:nluaserver$ $class:zrvlevel$\nthis is not lua(\n");
    home.write("levels/prototype.n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n");
    home.write("levels/unopenable.n2", "-- $parser:nluaserver$ $class:zrvlevel$\nnew('nroot', 'pick')\n");
    struct Case { const char* file; const char* reason; };
    const Case cases[] = {
        {"levels:garbage.n2", "levels:garbage.n2:2:"},
        {"levels:prototype.n2", "is not of class 'zrvlevel'"},
        {"levels:missing.n2", "the file does not exist"},
        {"savegames:save_20000101000000.n2", "the file does not exist"},
        {"levels:unopenable.n2", "the level does not open"},
    };
    // One reference serves all cases, so the same level object has to survive five failed switches
    // in a row.
    nRef<ZRV_Level> before(level);
    for (const Case& c : cases) {
        EXPECT_FALSE(game->activateLevelNow(c.file)) << c.file;
        EXPECT_EQ(game->getActiveLevel(), before.get()) << c.file;
        EXPECT_TRUE(level->isActive()) << c.file;
        EXPECT_EQ(game->getActiveLevelName(), "levels:default_level.n2") << c.file;
        EXPECT_FALSE(game->isLevelChangePending()) << c.file;
        const std::string box = std::string("Can't open level '") + c.file + "': ";
        const std::string log = home.read("zorvan.log");
        // The search for the reason starts at this file's own message. Two cases share the text
        // "the file does not exist", and a search from the top of the log would let the earlier
        // one satisfy the later.
        const size_t at = log.find(box);
        ASSERT_NE(at, std::string::npos) << c.file;
        EXPECT_NE(log.find(c.reason, at), std::string::npos) << log.substr(at, 200);
    }
}

// Without a running level a failed switch goes to the start level, and
// when that is broken too, the start menu shows alone.
TEST_F(EngineTest, FailedSwitchWithoutALevelGoesToTheStartLevelThenTheStartMenu)
{
    // Takes away the running level, so the failed switch below has nothing to fall back on and
    // must queue the start level instead.
    ASSERT_TRUE(game->removeLevel("levels:default_level.n2"));
    EXPECT_FALSE(game->activateLevelNow("levels:missing.n2"));
    EXPECT_TRUE(game->isLevelChangePending());
    // The name already gives the queued start level, although nothing has been loaded yet.
    EXPECT_EQ(game->getActiveLevelName(), "levels:default_level.n2");

    // The start level is broken only now, after it was queued, so that switchLevel() is the call
    // that meets the bad file.
    home.write("levels/default_level.n2", "-- $parser:nluaserver$ $class:zrvlevel$\nthis is not lua(\n");
    EXPECT_FALSE(game->switchLevel());
    EXPECT_FALSE(game->isLevelChangePending());
    EXPECT_EQ(game->getActiveLevel(), nullptr);
    EXPECT_TRUE(game->getActiveLevelName().IsEmpty());
    auto* gui = static_cast<ZRV_GUI_Zorvan*>(game->getGUI());
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->getMask(), 2);
}

// Save files are named by the second, so two saves share a second only when
// they start right after one begins.
static void waitForNextSecond()
{
    const std::time_t now = std::time(nullptr);
    // Polling every 5 ms returns shortly after the second begins, which leaves nearly all of it
    // for the two saves that must share it. The wait lasts about one second at most.
    while (std::time(nullptr) == now)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(EngineTest, SaveGamesAreListedNewestFirstAndNeverShareAFile)
{
    waitForNextSecond();
    // Slot -1 asks for a new save, while a slot from 0 up replaces the save listed there.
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

    // Waiting longer than a second guarantees a different file name, so the next save must delete
    // the old file itself instead of simply writing over it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    game->saveGame(0, "overwritten");
    ASSERT_EQ(game->getSavesNumber(), 1);
    ZRV_DT_String newFile;
    game->getSave(0, newFile, description);
    EXPECT_NE(newFile, file);
    EXPECT_FALSE(nFileServer2::Instance()->FileExists(file.Get()));
    // With one save in the list, slot 1 is the first invalid index. The call runs in a child
    // process, so the exit it causes does not end this test, and the brackets are escaped because
    // the expected text is a regular expression.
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
    // The save is loaded from its own file but still remembers the level it was made from.
    EXPECT_EQ(loaded->getOriginal(), "levels:default_level.n2");
    EXPECT_NE(loaded->findGameObject("camera"), nullptr);
    EXPECT_NE(loaded->findGameObject("sun"), nullptr);
}

TEST_F(EngineTest, GameFileIsTheSameBytesWhenSavedTwice)
{
    game->saveAsKnownObject();
    // The comparison is between two saves, not with the file as it was before, whose formatting
    // may differ from what the game writes.
    std::string first = home.read("system/game.n2");
    game->saveAsKnownObject();
    EXPECT_EQ(home.read("system/game.n2"), first);
    EXPECT_NE(first.find("call('settitle', 'Zorvan Demo')"), std::string::npos);
    // This is the start level that makeSandbox put into the game file, so it has survived both
    // loading and saving.
    EXPECT_NE(first.find("call('setactivelevel', 'levels:default_level.n2')"), std::string::npos);
}

TEST_F(EngineTest, SettingsKeepEveryVolumeAcrossASave)
{
    ZRV_Settings* settings = game->getSettings();
    ASSERT_NE(settings, nullptr);
    // Category 3 appears by name in the file, as 'ambient'. The value 0.25 is exact in binary, so
    // it can be matched as text without rounding.
    settings->setVolume(3, 0.25f);
    game->saveSettings();
    std::string text = home.read("xdg/Tamberlin Soft/settings.n2");
    EXPECT_NE(text.find("call('setvolume', 'ambient', 0.25)"), std::string::npos);
    // The controls must still be in the file after a save that followed a change of volume only.
    EXPECT_NE(text.find("call('addcontrol', 'fly', 'keyb0:f1.pressed')"), std::string::npos);
}

TEST_F(EngineTest, ResetWithAMissingTemplateKeepsTheSettings)
{
    nRef<ZRV_Settings> before(game->getSettings());
    game->resetSettings("system:settings/missing.n2");
    // A failed reset must leave the very same object in place, not an equal copy. The second
    // reset, with a template that exists, shows that the object is replaced and destroyed when
    // loading works.
    EXPECT_EQ(game->getSettings(), before.get());
    game->resetSettings("system:settings/default.n2");
    ASSERT_NE(game->getSettings(), nullptr);
    EXPECT_FALSE(before.isvalid());
    EXPECT_GT(game->getSettings()->getControlsNumber(), 0);
}

TEST_F(EngineTest, ResetLeavesOneSettingsObjectWhileTheOldOneIsStillHeld)
{
    ZRV_Settings* held = game->getSettings();
    // The extra reference keeps the old settings alive through the reset, so the old and the new
    // object exist at the same time and could both be named "settings" under /run.
    held->AddRef();
    game->resetSettings("system:settings/default.n2");
    nRoot* run = nKernelServer::Instance()->Lookup("/run");
    int named = 0;
    // The children are counted one by one because a lookup by name returns a single object and
    // would hide a duplicate.
    for (nRoot* child = run->GetHead(); child; child = child->GetSucc())
        named += std::string(child->GetName()) == "settings" ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(nKernelServer::Instance()->Lookup("/run/settings"), game->getSettings());
    // Comparing addresses is meaningful here because the old object is still held, so its memory
    // cannot have been reused for the new one.
    EXPECT_NE(game->getSettings(), held);
    held->Release();
}

// The game opened on a fresh home whose settings file holds the given text.
class FreshGameTest : public ::testing::Test
{
protected:
    // Called from the test body instead of SetUp, since each test brings its own settings text and
    // the file must be in place before the game opens.
    void open(const std::string& settingsText)
    {
        home.write("xdg/Tamberlin Soft/settings.n2", settingsText);
        home.exportEnvironment(1000);
        engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        game = engine->findGame();
        ASSERT_TRUE(game->open());
    }
    void TearDown() override
    {
        // Both pointers are still null if a test ends before it reaches open().
        if (game)
            game->close();
        if (engine)
            engine->finish();
    }

    // Declared before the engine so that it is destroyed after it: the folder is deleted only once
    // the engine is gone.
    TempHome home;
    std::unique_ptr<ZRV_Engine> engine;
    ZRV_Game* game = nullptr;
};

TEST_F(FreshGameTest, UnknownVolumeCategoryCostsOnlyThatVolume)
{
    // The bad line comes first, so the volume and the control after it show that loading went on
    // past the error.
    open("-- $parser:nluaserver$ $class:zrvsettings$\n"
         "call('setvolume', 'loud', 0.5)\ncall('setvolume', 'music', 0.25)\n"
         "call('addcontrol', 'fly', 'keyb0:f1.pressed')\n");
    ZRV_Settings* settings = game->getSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->getVolume(1), 0.25f);
    // Exactly one control means that the file's own list was used and the template's controls were
    // not mixed in.
    EXPECT_EQ(settings->getControlsNumber(), 1);
    EXPECT_NE(home.read("zorvan.log").find("unknown volume category 'loud'"), std::string::npos);
}

// A settings file that does not load is kept aside, the template takes its
// place, and the game says so.
class BrokenSettingsFileTest : public FreshGameTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BrokenSettingsFileTest, IsKeptAsideAndTheTemplateTakesOver)
{
    open(GetParam());
    ZRV_Settings* settings = game->getSettings();
    ASSERT_NE(settings, nullptr);
    // None of the broken texts defines a control, so these can only come from the template.
    EXPECT_GT(settings->getControlsNumber(), 0);
    EXPECT_EQ(home.read("xdg/Tamberlin Soft/settings.n2.broken"), GetParam());
    EXPECT_EQ(home.read("xdg/Tamberlin Soft/settings.n2"), home.read("system/settings/default.n2"));
    EXPECT_NE(home.read("zorvan.log").find("is kept as 'user:settings.n2.broken'"), std::string::npos);
}

// The four ways to fail are a Lua syntax error, an object of the wrong class, a command the
// settings class does not know, and a file without the parser header.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSettingsFileTest,
                         ::testing::Values("-- $parser:nluaserver$ $class:zrvsettings$\nthis is not lua(\n",
                                           "-- $parser:nluaserver$ $class:nroot$\n",
                                           "-- $parser:nluaserver$ $class:zrvsettings$\n"
                                           "call('nosuchcommand', 1)\n",
                                           "no header at all\n"));

// A save or settings write killed half-way leaves its temporary file; the
// next start removes it, unless its writer still runs.
TEST_F(FreshGameTest, TemporaryFilesOfInterruptedWritesAreRemovedAtStart)
{
    const std::string saves = "xdg/Tamberlin Soft/savegames/";
    // The number after ".tmp" is the writer's process id. 999999999 is above the largest id Linux
    // hands out, so this writer cannot be running.
    const std::string stale = saves + "save_20260101120000.n2.tmp999999999_0";
    // The parent process started this test and is normally alive while it runs, which makes it a
    // writer that still exists.
    const std::string running = saves + "save_20260101120001.n2.tmp" + std::to_string(getppid()) + "_3";
    const std::string settingsTemp = "xdg/Tamberlin Soft/settings.n2.tmp999999998_12";
    // Has the ending but no process id, so it is not one of the game's temporary files and must be
    // left alone.
    const std::string other = saves + "notes.tmp";
    for (const std::string& file : {stale, running, settingsTemp, other})
        home.write(file, "-- $parser:nluaserver$ $class:zrvlevel$\n");
    // The files have to exist before this call, because the cleanup happens while the engine boots
    // and the game opens. Valid settings keep the replacement of a broken settings file out of the
    // picture.
    open(home.read("system/settings/default.n2"));
    for (const std::string& file : {stale, settingsTemp})
        EXPECT_FALSE(std::filesystem::exists(home.path() + "/" + file)) << file;
    for (const std::string& file : {running, other})
        EXPECT_TRUE(std::filesystem::exists(home.path() + "/" + file)) << file;
    EXPECT_NE(home.read("zorvan.log").find("left by a write that did not finish"), std::string::npos);
}
