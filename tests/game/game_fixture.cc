/*
 * Gives each test a throwaway copy of the demo and runs the program against it. The constructor
 * copies the tree and, for a sandbox, rewrites its start level and tables; after that, tests read
 * and change files by paths relative to the copy. exportEnvironment points this process at the
 * copy, and child processes inherit that, so runProgram only adds its overrides before it starts
 * the program and reads back the log.
 */
#include "game_fixture.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TempHome::TempHome(Kind kind)
{
    // mkdtemp writes the unique name over the X characters, so this must be a writable array.
    char templ[] = "/tmp/zrv_home_XXXXXX";
    dir = mkdtemp(templ);
    fs::copy(ZRV_DEMO_TREE, dir, fs::copy_options::recursive);
    if (kind == SANDBOX)
        makeSandbox();
}

void TempHome::makeSandbox() const
{
    std::string game = read("system/game.n2");
    const std::string start = "call('setactivelevel', '";
    const size_t from = game.find(start);
    if (from != std::string::npos) {
        // The newline itself stays in place. If the call ends the file without one, npos makes the
        // replace run to the end of the text.
        const size_t to = game.find('\n', from);
        game.replace(from, to - from, start + "levels:default_level.n2')");
        write("system/game.n2", game);
    }
    const std::string titlesOnly = "<?xml version=\"1.0\"?>\n"
                                   "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                                   " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                                   " <Worksheet ss:Name=\"empty\"><Table>\n"
                                   "  <Row><Cell><Data ss:Type=\"String\">ID</Data></Cell></Row>\n"
                                   " </Table></Worksheet>\n</Workbook>\n";
    for (const fs::directory_entry& table : fs::directory_iterator(fs::path(dir) / "system" / "tables"))
        std::ofstream(table.path()) << titlesOnly;
}

void TempHome::skipYardBriefing() const
{
    std::string setup = read("levels/yard_setup.lua");
    const std::string show = "runcommandasync('showYardBriefing')";
    const size_t at = setup.find(show);
    // Without a match the text is written back unchanged.
    if (at != std::string::npos)
        setup.replace(at, show.size(), "stopcommand('showYardBriefing')");
    write("levels/yard_setup.lua", setup);
}

TempHome::~TempHome()
{
    fs::remove_all(dir);
}

void TempHome::write(const std::string& relative, const std::string& text) const
{
    fs::path p = fs::path(dir) / relative;
    // Lets tests write into folders the demo tree does not have yet, such as the savegames folder.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

std::string TempHome::read(const std::string& relative) const
{
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(fs::path(dir) / relative);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TempHome::remove(const std::string& relative) const
{
    fs::remove(fs::path(dir) / relative);
}

void TempHome::exportEnvironment(int frames) const
{
    setenv("ZRV_HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    setenv("ZRV_LOG", (dir + "/zorvan.log").c_str(), 1);
    setenv("ZRV_VIDEO", "null", 1);
    setenv("ZRV_AUDIO", "null", 1);
    setenv("ZRV_DIALOGS", "0", 1);
    setenv("ZRV_TIMESTEP", "0.02", 1);
    setenv("ZRV_FRAMES", std::to_string(frames).c_str(), 1);
}

ProgramRun runProgram(const TempHome& home, int frames, const std::string& extraEnv)
{
    home.exportEnvironment(frames);
    // Assignments in front of the command override the exported values for this run only.
    std::string command = extraEnv + " " + ZORVAN_EXE + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    ProgramRun run;
    // A shell that did not exit normally gives -1, so such a run cannot pass for exit code 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = home.read("zorvan.log");
    return run;
}
