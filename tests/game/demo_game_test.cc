// The demo as it ships, played as a player would: the real program on a copy
// of the whole game, driven by an input feed.
#include "game_fixture.h"
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines of the log that must never show in a clean run.
const char* const kFaults[] = {"NEBULA ASSERTION", "Can't load", "can't load", "nLuaServer:", "is not unique",
                               "must contain exactly one", "No navigation mesh set", "Invalid state graph",
                               "Unknown", "WARNING"};

void expectCleanLog(const std::string& log)
{
    for (const char* fault : kFaults)
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in:\n" << log.substr(log.find(fault) - std::min<size_t>(log.find(fault), 400), 800);
}

// A feed that types Lua lines into the console at the given frames.
class Feed
{
public:
    Feed& console(int frame, const std::string& lua)
    {
        text << frame << " key f4 down\n" << frame + 1 << " key f4 up\n" << frame + 3 << " text " << lua << "\n"
             << frame + 4 << " key return down\n" << frame + 5 << " key return up\n" << frame + 6
             << " key escape down\n" << frame + 7 << " key escape up\n";
        return *this;
    }
    Feed& line(const std::string& event)
    {
        text << event << "\n";
        return *this;
    }
    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
};

// Lua that logs "<name> x z" of a game object of the active level, or "<name> gone".
const char* const kWhere =
    "function where(n) local o = lookup('/game'):getactivelevel():findgameobject(n) "
    "if o then local x, y, z = o:gettranslation() puts(string.format('%s at %.1f %.1f\\n', n, x, z)) "
    "else puts(n .. ' gone\\n') end end";

ProgramRun run(const TempHome& home, const Feed& feed, int frames, const std::string& env = "")
{
    const std::string path = home.path() + "/feed.txt";
    home.write("feed.txt", feed.str());
    return runProgram(home, frames, "ZRV_INPUT=" + path + " " + env);
}

// The numbers after "<name> at " in the log, in order.
std::vector<std::pair<float, float>> positions(const std::string& log, const std::string& name)
{
    std::vector<std::pair<float, float>> out;
    const std::string key = name + " at ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        std::istringstream in(log.substr(at + key.size(), 40));
        float x = 0, z = 0;
        in >> x >> z;
        out.emplace_back(x, z);
    }
    return out;
}

}  // namespace

TEST(DemoGameTest, TheYardLoadsItsTablesAndItsGuardsPatrolTheNavigationMesh)
{
    TempHome home(TempHome::WHOLE_GAME);
    Feed feed;
    feed.console(50, kWhere).console(70, "where('guard1') where('scout1')").console(400, "where('guard1') where('scout1')");
    ProgramRun result = run(home, feed, 480);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    expectCleanLog(result.log);
    EXPECT_NE(result.log.find("ZRV_AI_Space: Opening AI space!"), std::string::npos);
    const auto guard = positions(result.log, "guard1");
    ASSERT_EQ(guard.size(), 2u) << result.log;
    EXPECT_GT(std::abs(guard[0].first - guard[1].first) + std::abs(guard[0].second - guard[1].second), 1.0f);
}
