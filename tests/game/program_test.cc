// The whole program on a copy of the demo, headless.
#include "game_fixture.h"

TEST(ProgramTest, DemoOpensRunsAndCloses)
{
    TempHome home;
    // The second argument is the number of frames to run, so the program stops by itself after 30.
    ProgramRun run = runProgram(home, 30);
    EXPECT_EQ(run.exitCode, 0);
    // This loop proves only that each line is present. The order of running and closing is checked
    // separately below, and that comparison relies on both lines having been found here.
    for (const char* line : {"ZRV_Engine: STARTING ENGINE!\n", "ZRV_Game: Opening game!\n", "ZRV_Game: Running game!\n",
                             "ZRV_Game: Activating level: levels:default_level.n2!\n",
                             "ZRV_Level: Opening level: default_level!\n", "ZRV_Game: Closing game!\n",
                             "ZRV_Level: Closing level: default_level!\n", "ZRV_Engine: FINISHING ENGINE!\n"})
        EXPECT_NE(run.log.find(line), std::string::npos) << line;
    EXPECT_EQ(run.log.find("NEBULA ASSERTION"), std::string::npos);
    EXPECT_LT(run.log.find("Running game"), run.log.find("Closing game"));
}

TEST(ProgramTest, NoGameObjectAnywhereStopsWithTheInitializationMessage)
{
    TempHome home;
    // The demo's setup.lua starts the servers but makes no game, so without this file neither
    // source of a game object is left.
    home.remove("system/game.n2");
    ProgramRun run = runProgram(home, 5);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.log.find("Initialization of game object failed! Game object must be load from system script folder "
                           "(game.n2) or created in setup script (setup.lua)."),
              std::string::npos);
    EXPECT_EQ(run.log.find("ZRV_Game: Opening game!"), std::string::npos);
}

TEST(ProgramTest, GameCreatedByTheStartupScriptIgnoresTheGameFile)
{
    TempHome home;
    // If this text were parsed as an object, a "can't load" message would show up in the log. Its
    // absence below shows that a game made by the script keeps the file from being read.
    home.write("system/game.n2", "this is not an object file");
    // The lines are appended, since the servers that the demo's script creates are still needed.
    home.write("setup.lua", home.read("setup.lua") +
                                "local game = new('zrvgame', '/game')\n"
                                "game:settitle('From setup')\n"
                                "game:setactivelevel('levels:default_level.n2')\n");
    ProgramRun run = runProgram(home, 5);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.log.find("can't load"), std::string::npos);
    EXPECT_NE(run.log.find("ZRV_Game: Closing game!"), std::string::npos);
}

TEST(ProgramTest, FailingStartupScriptIsTheEngineAssertion)
{
    TempHome home;
    home.write("setup.lua", "error('broken setup')\n");
    ProgramRun run = runProgram(home, 5);
    EXPECT_EQ(run.exitCode, 1);
    // The log quotes the asserted expression word for word, so renaming that member or its
    // argument in the engine breaks this check.
    EXPECT_NE(run.log.find("m_ref_script_server->RunScript(\"home:setup.lua\", str_result)"), std::string::npos);
}

TEST(ProgramTest, MissingGameServerStopsWithItsMessage)
{
    TempHome home;
    std::string setup = home.read("setup.lua");
    size_t at = setup.find("new('zrvphyserver'");
    // Erases from the call to the end of its line and keeps the newline, so the rest of the script
    // still runs. If the call is not found, erase throws std::out_of_range and the test fails.
    setup.erase(at, setup.find('\n', at) - at);
    home.write("setup.lua", setup);
    ProgramRun run = runProgram(home, 5);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.log.find("Open physical server failed!"), std::string::npos);
}
