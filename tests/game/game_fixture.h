#ifndef GAME_FIXTURE_H
#define GAME_FIXTURE_H
// A copy of the demo in a temporary home, headless, and the helpers that
// run the program on it or boot the engine in this process.
#include <gtest/gtest.h>
#include <string>

class TempHome
{
public:
    // The engine's tests run on a sandbox: the demo's files, started in its
    // test yard ("levels:default_level.n2") with empty role-playing tables,
    // so they stay apart from the game's levels and tables. The whole game is
    // the demo as it ships.
    enum Kind { SANDBOX, WHOLE_GAME };
    explicit TempHome(Kind kind = SANDBOX);
    ~TempHome();
    const std::string& path() const { return dir; }
    // The per-user folder ("user:"), inside the temporary folder.
    std::string userFolder() const { return dir + "/xdg/Tamberlin Soft/"; }
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;
    void remove(const std::string& relative) const;
    // Sets the environment so that this process and the program use the home.
    void exportEnvironment(int frames) const;
    // The Yard without its briefing, for runs whose timings start with the Yard.
    void skipYardBriefing() const;

private:
    void makeSandbox() const;

    std::string dir;
};

struct ProgramRun
{
    int exitCode;
    std::string log;
};

// Runs the real program on the home for a number of frames.
ProgramRun runProgram(const TempHome& home, int frames, const std::string& extraEnv = "");

#endif
