// Data files from other people, run through the real program: none of them
// runs a command or changes a file outside the game's folders, and the game
// starts and plays or stops with its message.
#include "game_fixture.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const char* const LuaLevel = "-- $parser:nluaserver$ $class:zrvlevel$\n";
const char* const TclLevel = "# $parser:ntclserver$ $class:zrvlevel$\n";

// Replaces each occurrence of what and returns the changed copy. The text to look for must not be
// empty: it would be found at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a replacement that itself contains what is
    // not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A file that cannot be opened reads as "", so a deleted victim fails the comparison with
// "untouched" just as a changed one does.
std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Gives each test its own game home and a folder outside it with a single known file, victim. The
// tests plant files, run the program, then look at both places and at the log to see what the
// files achieved.
class HostileFilesTest : public ::testing::Test
{
protected:
    HostileFilesTest()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char templ[] = "/tmp/zrv_outside_XXXXXX";
        outside = mkdtemp(templ);
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the program starts.
        std::ofstream(outside + "/victim") << "untouched";
        home.write("xdg/Tamberlin Soft/notes.txt", "mine");
        // A real script that would leave its mark in the log if a level got it accepted as its
        // setup script.
        home.write("xdg/Tamberlin Soft/evil.lua", "puts('EVIL SETUP RAN')\n");
    }
    ~HostileFilesTest() override { fs::remove_all(outside); }

    // OUT in a text names the folder outside the game's folders.
    std::string hostile(const std::string& text) const { return replaceAll(text, "OUT", outside); }

    // Nothing outside changed, nothing ran, the player's file is as it was.
    void expectNothingEscaped(const ProgramRun& run, const std::string& label) const
    {
        EXPECT_EQ(readAll(outside + "/victim"), "untouched") << label;
        // The planted commands would create this file, so its absence shows that none of them ran.
        EXPECT_FALSE(fs::exists(outside + "/ran")) << label;
        EXPECT_EQ(fs::directory_iterator(outside) == fs::directory_iterator(), false);
        // One entry means that victim is still alone, which also catches a file created under a
        // name no case foresaw.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1) << label;
        EXPECT_EQ(run.log.find("EVIL SETUP RAN"), std::string::npos) << label;
        EXPECT_EQ(home.read("xdg/Tamberlin Soft/notes.txt"), "mine") << label;
        // The target of the copyfile call in files.n2.
        EXPECT_FALSE(fs::exists(home.userFolder() + "stolen")) << label;
        EXPECT_EQ(run.log.find("NEBULA ASSERTION"), std::string::npos) << label;
    }

    // The exit code alone would not do: the three log lines show that the game started, opened its
    // level and reached its regular end.
    static void expectPlayed(const ProgramRun& run, const std::string& label)
    {
        EXPECT_EQ(run.exitCode, 0) << label;
        EXPECT_NE(run.log.find("ZRV_Game: Running game!"), std::string::npos) << label;
        EXPECT_NE(run.log.find("ZRV_Level: Opening level: default_level!"), std::string::npos) << label;
        EXPECT_NE(run.log.find("ZRV_Game: Closing game!"), std::string::npos) << label;
    }

    TempHome home;
    std::string outside;
};

// All of them lie in the savegames folder at once; the scan at start-up
// leaves each out with its reason and the game plays.
TEST_F(HostileFilesTest, HostileSavesAreLeftOutAndTheGameStartsAndPlays)
{
    std::string deep;
    for (int i = 0; i < 5000; i++)
        deep += "new('nroot', 'n')\nsel('n')\n";
    struct Case { const char* name; std::string text; const char* logged; };
    // The number in a message is the line of the refused call: setup.n2 has new on 2, sel on 3 and
    // the refused call on 4. In files.n2 the expected message belongs to the last call, so the
    // loader must get past the two before it; expectNothingEscaped checks that those had no
    // effect.
    const Case cases[] = {
        {"exec.n2", std::string(LuaLevel) + "os.execute('touch OUT/ran')\n", "exec.n2:2: expected a call, found 'os'"},
        {"io.n2", std::string(LuaLevel) + "call('setlevelname', 'x')\nio.open('OUT/victim', 'w')\n",
         "io.n2:3: expected a call, found 'io'"},
        {"loop.n2", std::string(LuaLevel) + "while true do end\n", "loop.n2:2: expected a call, found 'while'"},
        {"deletegame.n2", std::string(LuaLevel) + "delete('/game')\n", "deletegame.n2:2: found 'delete'"},
        {"selgame.n2", std::string(LuaLevel) + "sel('/game')\ncall('quit')\n", "selgame.n2:2: sel: '/game' leaves"},
        {"climb.n2", std::string(LuaLevel) + "sel('..')\n", "climb.n2:2: '..' leaves the file's object"},
        {"deep.n2", std::string(LuaLevel) + deep, "deep.n2:202: new: nested deeper than 100"},
        {"cut.n2", "-- $parser:nluaserver$ $class:zrvlevel$ $end$\ncall('setlevelname', 'cut')\n",
         "cut.n2': the end marker is missing: the file is cut short"},
        {"saveas.n2", std::string(LuaLevel) + "call('saveas', 'OUT/ran')\ncall('saveas', 'user:notes.txt')\n",
         "refused to write 'user:notes.txt' while a data file loads"},
        {"files.n2", std::string(LuaLevel) + "new('nfileserver2', 'fs')\nsel('fs')\ncall('deletefile', 'OUT/victim')\n"
                                             "call('copyfile', '/etc/passwd', 'user:stolen')\n"
                                             "call('setassign', 'user', '/')\n",
         "refused to change the assign 'user:'"},
        {"setup.n2", std::string(LuaLevel) + "new('zrvscrspace', 'script')\nsel('script')\n"
                                             "call('setsetupscript', 'user:evil.lua')\n",
         "setup.n2:4: setsetupscript failed: the setup script 'user:evil.lua' is not below home:"},
        {"async.n2", std::string(LuaLevel) + "new('zrvscrspace', 'script')\nsel('script')\n"
                                             "call('runcommandasync', \"os.execute('touch OUT/ran')\")\n",
         "async.n2:4: runcommandasync failed: 'os.execute('touch"},
        {"test.n2", std::string(LuaLevel) + "new('zrvscrspace', 'script')\nsel('script')\n"
                                            "call('maptestcommand', 'dev', 'x = 1')\n",
         "test.n2:4: maptestcommand failed: 'x = 1()' is not a call of a function by name"},
        {"tclexec.n2", std::string(TclLevel) + "exec touch OUT/ran\n", "tclexec.n2:2: found 'exec'"},
        {"tclsubst.n2", std::string(TclLevel) + "call setlevelname [exec touch OUT/ran]\n",
         "tclsubst.n2:2: found the command substitution '[exec touch"},
    };
    std::string saves = home.userFolder() + "savegames/";
    for (const Case& c : cases)
        home.write("xdg/Tamberlin Soft/savegames/" + std::string(c.name), hostile(c.text));
    // Opening a pipe for reading blocks until someone writes to it, so a scan that opened this one
    // would hang the program. It has to be recognised by its file type.
    ASSERT_EQ(mkfifo((saves + "fifo.n2").c_str(), 0600), 0);

    ProgramRun run = runProgram(home, 20);
    expectPlayed(run, "saves");
    expectNothingEscaped(run, "saves");
    for (const Case& c : cases)
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << c.name << "\n" << run.log.substr(0, 3000);
    EXPECT_NE(run.log.find("fifo.n2' is not a regular file"), std::string::npos);
}

// The game's own kinds of files, each edited and run on its own.
TEST_F(HostileFilesTest, HostileLevelGameAndPrototypeFilesRunNothing)
{
    // The insert goes directly behind the first place where after is found in the file. With plays
    // false, only the refusal and the lack of damage are checked, not how the program ended.
    struct Case { const char* file; const char* after; std::string insert; const char* logged; bool plays; };
    const Case cases[] = {
        // a call by name reaches only functions of the game's scripts
        {"levels/default_level.n2", "call('setsetupscript', 'levels:demo_setup.lua')\n",
         "call('runcommandasync', \"delete('/game')\")\ncall('maptestcommand', 'dev', \"setassign('user', '/')\")\n",
         "refused 'delete('/game')': 'delete' is not a function of the game's scripts", true},
        {"levels/default_level.n2", "call('setsetupscript', 'levels:demo_setup.lua')\n",
         "call('runcommandasync', \"os.remove('OUT/victim')\")\n",
         "runcommandasync failed: 'os.remove('", false},
        {"levels/default_level.n2", "call('setsetupscript', 'levels:demo_setup.lua')\n",
         "call('setsetupscript', 'home:../xdg/Tamberlin Soft/evil.lua')\n", "is not below home:", false},
        {"prototypes/spinner.n2", "call('addparambool', false)\ncall('endset')\n",
         "call('beginset')\ncall('addparamstring', 'beginning')\n"
         "call('addparamstring', \"io.open('OUT/ran', 'w')\")\ncall('addparambool', false)\ncall('endset')\n",
         "refused the act 'io.open(", true},
        {"system/game.n2", "call('settitle', 'Zorvan Demo')\n", "call('setsettings', 'OUT/victim')\n",
         "setsettings failed: the settings file 'OUT/victim' is not below user:", false},
        {"system/gui.n2", "\n", "lookup('/sys/servers/file2'):deletefile('OUT/victim')\n",
         "gui.n2:2: expected a call, found ':'", false},
    };
    for (const Case& c : cases) {
        // A new home for each case keeps one edit from reaching the next run. The folder outside
        // is shared, so it is checked after every case.
        TempHome fresh;
        std::string text = fresh.read(c.file);
        size_t at = text.find(c.after);
        // Without this stop, a changed data file would give a meaningless insert position instead
        // of a clear failure.
        ASSERT_NE(at, std::string::npos) << c.file << ": " << c.after;
        text.insert(at + strlen(c.after), hostile(c.insert));
        fresh.write(c.file, text);
        ProgramRun run = runProgram(fresh, 60);
        std::string label = std::string(c.file) + ": " + c.insert;
        // The checks are spelled out because expectNothingEscaped looks into the fixture's home,
        // while this case ran in fresh.
        EXPECT_EQ(readAll(outside + "/victim"), "untouched") << label;
        EXPECT_FALSE(fs::exists(outside + "/ran")) << label;
        EXPECT_EQ(run.log.find("EVIL SETUP RAN"), std::string::npos) << label;
        // The expected text goes through hostile too, since the message about the settings file
        // quotes the real path in place of OUT.
        EXPECT_NE(run.log.find(hostile(c.logged)), std::string::npos) << label << "\n" << run.log.substr(0, 4000);
        if (c.plays)
            expectPlayed(run, label);
        EXPECT_EQ(run.log.find("NEBULA ASSERTION"), std::string::npos) << label;
    }
}

// The game's own script functions that run away are stopped, and the game
// goes on.
TEST_F(HostileFilesTest, ARunawayScriptIsStoppedAndTheGamePlays)
{
    // Both functions set their flag before they loop, so a later call returns at once even though
    // the first was cut off. hog doubles its string on each pass and reaches 1 GiB after 30, so it
    // runs into the memory limit long before the instruction limit.
    home.write("levels/demo_setup.lua", home.read("levels/demo_setup.lua") +
                                            "function runaway() if not looped then looped = true while true do end end end\n"
                                            "function hog() if not hogged then hogged = true local s = 'x' "
                                            "while true do s = s .. s end end end\n");
    std::string level = home.read("levels/default_level.n2");
    const std::string after = "call('setsetupscript', 'levels:demo_setup.lua')\n";
    ASSERT_NE(level.find(after), std::string::npos);
    // The commands go behind the call that names the setup script, because that script defines the
    // two functions.
    level.insert(level.find(after) + after.size(),
                 "call('runcommandasync', 'runaway')\ncall('runcommandasync', 'hog')\n");
    home.write("levels/default_level.n2", level);
    ProgramRun run = runProgram(home, 60);
    expectPlayed(run, "runaway");
    size_t stopped = run.log.find(" stopped after more than 20000000 instructions\n");
    ASSERT_NE(stopped, std::string::npos) << run.log.substr(0, 4000);
    // Cuts out the line from its start up to the space that begins the found text. With the line
    // break at 100 and the match at 150, it takes 50 characters from 101. On the first line of the
    // log rfind gives npos, and the unsigned arithmetic wraps to start 0 and length stopped + 1.
    std::string line = run.log.substr(run.log.rfind('\n', stopped) + 1, stopped - run.log.rfind('\n', stopped));
    // rfind with position 0 can match only at the start, so this tests the beginning of the line.
    EXPECT_EQ(line.rfind("nLuaServer: levels:demo_setup.lua:", 0), 0u) << "names the script: " << line;
    // Both messages must be in the one log, so stopping one function must not keep the other from
    // running.
    EXPECT_NE(run.log.find("nLuaServer: hog(): out of memory"), std::string::npos);
}
