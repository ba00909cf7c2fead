// The hero's nine powers played in the real program on the demo's Yard,
// through the power keys of the settings and the console, with every power
// running two seconds: what each changes while it runs, that it ends, and a
// save taken while a power runs that goes on after it is loaded.
#include "game_fixture.h"
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

const char* const kLevel = "l = lookup('/game'):getactivelevel() z = l:findgameobject('zorvan') ";

// Key events and console lines by frame, counted from the Yard that "new
// game" of the start menu opens.
class Feed
{
public:
    Feed()
    {
        text << "40 move 0.81 0.13\n42 move 0.81 0.13\n44 button btn0 down\n46 button btn0 up\n";
    }
    Feed& console(int at, const std::string& lua)
    {
        const int frame = YARD + at;
        text << frame << " key f4 down\n" << frame + 1 << " key f4 up\n" << frame + 3 << " text " << kLevel << lua
             << "\n" << frame + 4 << " key return down\n" << frame + 5 << " key return up\n" << frame + 6
             << " key f4 down\n" << frame + 7 << " key f4 up\n";
        return *this;
    }
    Feed& key(int at, const std::string& name, int held = 1)
    {
        const int frame = YARD + at;
        text << frame << " key " << name << " down\n" << frame + held << " key " << name << " up\n";
        return *this;
    }
    Feed& save(int frame, const std::string& name) { return console(frame, "l:saveas('savegames:" + name + ".n2')"); }
    // Selects the power by its number key and starts it with the power key.
    Feed& use(int frame, int power, int held = 1) { return key(frame, std::to_string(power + 1)).key(frame + 2, "space", held); }
    std::string str() const { return text.str(); }
    // The frames the program runs to play the feed up to a frame after the Yard opened.
    static int until(int at) { return YARD + at; }

private:
    static const int YARD = 200;
    std::ostringstream text;
};

// The powers of the grid whose names match run that long at every level.
void setDurations(const TempHome& home, const std::string& powers, const std::string& seconds)
{
    const std::regex row("(<Row><Cell><Data ss:Type=\"String\">" + powers + "</Data></Cell>)"
                         "(<Cell><Data ss:Type=\"Number\">[0-9.]+</Data></Cell>){4}");
    const std::string cell = "<Cell><Data ss:Type=\"Number\">" + seconds + "</Data></Cell>";
    home.write("system/tables/powers.xml",
               std::regex_replace(home.read("system/tables/powers.xml"), row, "$1" + cell + cell + cell + cell));
}

ProgramRun play(const TempHome& home, const Feed& feed, int frames)
{
    std::ofstream(home.path() + "/feed.txt") << feed.str();
    return runProgram(home, frames, "ZRV_INPUT=" + home.path() + "/feed.txt");
}

void expectCleanLog(const ProgramRun& run)
{
    for (const char* bad : {"NEBULA ASSERTION", "nLuaServer:"}) {
        const size_t at = run.log.find(bad);
        EXPECT_EQ(at, std::string::npos) << run.log.substr(at == std::string::npos ? 0 : at, 300);
    }
}

// The free camera watches the hero, so the aim the console gives it stays.
const char* const kWatchTheHero = "c = l:findgameobject('camera') c:settranslation(6.5, 2.5, 13) l:activatecamera('camera')";

// A saved level: the blocks of its creators.
class Save
{
public:
    Save(const TempHome& home, const std::string& name)
        : text(home.read("xdg/Tamberlin Soft/savegames/" + name + ".n2"))
    {
    }
    bool exists() const { return !text.empty(); }
    // The text of a creator, up to the next one.
    std::string creator(const std::string& name) const
    {
        const size_t at = text.find("new('zrvprmcreator', '" + name + "')");
        if (at == std::string::npos)
            return "";
        return text.substr(at, text.find("new('zrvprmcreator'", at + 1) - at);
    }
    // The value of a role key of a creator, "" when it has none.
    std::string role(const std::string& name, const std::string& key) const
    {
        const std::smatch m = find(creator(name), "call\\('addparamstring', '" + key + "'\\)\\s*call\\('addparamstring', '([^']*)'\\)");
        return m.empty() ? "" : m[1].str();
    }
    float height(const std::string& name) const
    {
        const std::smatch m = find(creator(name), "'position', [-0-9.e]+, ([-0-9.e]+),");
        return m.empty() ? -100.0f : std::stof(m[1].str());
    }

private:
    static std::smatch find(const std::string& block, const std::string& pattern)
    {
        static std::string kept;
        kept = block;
        std::smatch m;
        std::regex_search(kept, m, std::regex(pattern));
        return m;
    }
    std::string text;
};

bool running(const std::string& value)
{
    return value.find(';') != std::string::npos;
}

// The number that follows a tag in the log.
double logged(const std::string& log, const std::string& tag)
{
    const size_t at = log.find("\n" + tag + " ");
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + at + tag.size() + 2);
}

}  // namespace

TEST(PowersPlayTest, EachPowerChangesTheWorldWhileItRunsAndEnds)
{
    TempHome home(TempHome::WHOLE_GAME);
    home.skipYardBriefing();  // it would hold the level while the powers' timings run
    setDurations(home, "\\w+", "2");
    setDurations(home, "Speed", "4");
    Feed feed;
    feed.console(60, kWatchTheHero);
    int f = 80;
    const int block = 150;
    // speed: the world's frame time shrinks and comes back
    feed.use(f + 10, 0).console(f + 70, "puts('SLOW ' .. lookup('/game'):getframetime() .. '\\n')").save(f + 80, "speed_on");
    feed.console(f + 330, "puts('NORMAL ' .. lookup('/game'):getframetime() .. '\\n')").save(f + 340, "speed_off");
    // telekinesis: crate_a is lifted while the key is held; the console lets it go
    f += 350;
    feed.console(f, "a = l:findgameobject('crate_a') z:settarget(a, -4, 0.5, 0)");
    feed.use(f + 10, 1, 40).save(f + 35, "tk_on").save(f + 135, "tk_off");
    // cloaking and shield run and end
    f += block;
    feed.use(f + 10, 2).save(f + 25, "cloak_on").save(f + 135, "cloak_off");
    f += block;
    feed.use(f + 10, 3).save(f + 25, "shield_on").save(f + 135, "shield_off");
    // teleport: every stock is raised
    f += block;
    feed.use(f + 10, 4).save(f + 25, "teleport_on").save(f + 135, "teleport_off");
    // mental attack: guard1 stands where the hero aims
    f += block;
    feed.console(f, "g = l:findgameobject('guard1') g:getphysicalagent():settranslation(3, 0.9, 3) "
                    "z:settarget(g, 3, 0.9, 3)");
    feed.use(f + 10, 5).save(f + 25, "attack_on").save(f + 135, "attack_off");
    // stop time: guard1 stands still where the hero aims
    f += block;
    const std::string where = "x, y, w = g:getphysicalagent():gettranslation() puts(string.format('%s %.4f %.4f\\n', ";
    feed.console(f, "g = l:findgameobject('guard1') g:getphysicalagent():settranslation(1, 0.9, 1) "
                    "z:settarget(g, 1, 0.9, 1)");
    feed.use(f + 10, 6).console(f + 20, where + "'FROZEN', x, w))").save(f + 30, "stop_on");
    feed.console(f + 60, where + "'STILL', x, w))").save(f + 135, "stop_off");
    // puppet: guard2 takes the hero's clan
    f += block;
    feed.console(f, "z:settarget(l:findgameobject('guard2'), 6, 0.9, -6)");
    feed.use(f + 10, 7).save(f + 25, "puppet_on").save(f + 135, "puppet_off");
    // regeneration heals
    f += block;
    feed.console(f, "z:sethealth(50)");
    feed.use(f + 10, 8).save(f + 25, "heal_on").save(f + 135, "heal_off");
    f += block;

    ProgramRun run = play(home, feed, Feed::until(f));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    expectCleanLog(run);

    EXPECT_LT(logged(run.log, "SLOW"), 0.6 * logged(run.log, "NORMAL"));
    EXPECT_TRUE(running(Save(home, "speed_on").role("zorvan", "powerspeed"))) << Save(home, "speed_on").role("zorvan", "powerspeed");
    EXPECT_EQ(Save(home, "speed_off").role("zorvan", "powerspeed"), "0");

    Save tk_on(home, "tk_on"), tk_off(home, "tk_off");
    EXPECT_TRUE(running(tk_on.role("zorvan", "powertelekinesis")));
    EXPECT_GT(tk_on.height("crate_a"), 1.0f);
    EXPECT_LT(tk_off.height("crate_a"), 1.0f);  // thrown, it fell
    EXPECT_EQ(tk_off.role("zorvan", "powertelekinesis"), "0");

    EXPECT_TRUE(running(Save(home, "cloak_on").role("zorvan", "powercloaking")));
    EXPECT_EQ(Save(home, "cloak_off").role("zorvan", "powercloaking"), "0");
    const std::string shield = Save(home, "shield_on").role("zorvan", "powershield");
    EXPECT_EQ(shield.substr(shield.rfind(';')), ";30") << shield;
    EXPECT_EQ(Save(home, "shield_off").role("zorvan", "powershield"), "0");

    // each stock raised to the floor of a fifth of its maximum, then the floor once more:
    // the hero's 60 rounds are above the fire gun's floor of 40, its rockets start at none
    Save teleport(home, "teleport_on");
    EXPECT_EQ(teleport.role("zorvan", "ammouzi"), "100");
    EXPECT_EQ(teleport.role("zorvan", "ammorpg"), "4");
    EXPECT_EQ(Save(home, "teleport_off").role("zorvan", "powerteleport"), "0");

    const std::string guard_health = Save(home, "attack_on").role("guard1", "health");
    ASSERT_FALSE(guard_health.empty());
    EXPECT_LT(std::atoi(guard_health.c_str()), 60);

    const std::string stop = Save(home, "stop_on").role("zorvan", "powerstoptime");
    EXPECT_NE(stop.find(";1.000000,0.900000,1.000000"), std::string::npos) << stop;
    const size_t frozen = run.log.find("\nFROZEN "), still = run.log.find("\nSTILL ");
    ASSERT_NE(frozen, std::string::npos);
    ASSERT_NE(still, std::string::npos);
    EXPECT_EQ(run.log.substr(frozen + 8, 16), run.log.substr(still + 7, 16));
    EXPECT_EQ(Save(home, "stop_off").role("zorvan", "powerstoptime"), "0");

    Save puppet_on(home, "puppet_on");
    EXPECT_EQ(puppet_on.role("guard2", "clan"), "1");
    EXPECT_NE(puppet_on.role("zorvan", "powerpuppet").find(";guard2;2"), std::string::npos);
    EXPECT_NE(Save(home, "puppet_off").role("guard2", "clan"), "1");

    const int healed = std::atoi(Save(home, "heal_on").role("zorvan", "health").c_str());
    EXPECT_GT(healed, 50);
    EXPECT_GT(std::atoi(Save(home, "heal_off").role("zorvan", "health").c_str()), healed);
    EXPECT_EQ(Save(home, "heal_off").role("zorvan", "powerregeneration"), "0");
}

// A puppet and a zone of stopped time saved while they run come back with
// the loaded save: the same guard on the hero's side, the zone at its place
// with the guard frozen in it, until the time left has run out.
TEST(PowersPlayTest, PowersSavedWhileTheyRunGoOnAfterTheSaveIsLoaded)
{
    TempHome home(TempHome::WHOLE_GAME);
    home.skipYardBriefing();  // it would hold the level while the powers' timings run
    setDurations(home, "\\w+", "6");
    Feed feed;
    feed.console(60, kWatchTheHero);
    feed.console(80, "z:settarget(l:findgameobject('guard2'), 6, 0.9, -6)").use(90, 7);
    feed.console(95, "g = l:findgameobject('guard1') g:getphysicalagent():settranslation(1, 0.9, 1) "
                     "z:settarget(g, 1, 0.9, 1)")
        .use(105, 6);
    feed.save(115, "running").console(125, "lookup('/game'):activatelevel('savegames:running.n2')");
    const std::string where = "g = l:findgameobject('guard1') x, y, w = g:getphysicalagent():gettranslation() "
                              "puts(string.format('%s %.4f %.4f\\n', ";
    feed.save(200, "loaded").console(210, where + "'FROZEN', x, w))").console(260, where + "'STILL', x, w))");
    feed.save(600, "ended");
    ProgramRun run = play(home, feed, Feed::until(620));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    expectCleanLog(run);

    Save running(home, "running"), loaded(home, "loaded"), ended(home, "ended");
    ASSERT_TRUE(loaded.exists()) << run.log;
    EXPECT_EQ(running.role("guard2", "clan"), "1");
    const std::string puppet = loaded.role("zorvan", "powerpuppet");
    EXPECT_NE(puppet.find(";guard2;2"), std::string::npos) << puppet;
    EXPECT_EQ(loaded.role("guard2", "clan"), "1");
    const std::string stop = loaded.role("zorvan", "powerstoptime");
    EXPECT_NE(stop.find(";1.000000,0.900000,1.000000"), std::string::npos) << stop;
    const size_t frozen = run.log.find("\nFROZEN "), still = run.log.find("\nSTILL ");
    ASSERT_NE(frozen, std::string::npos);
    ASSERT_NE(still, std::string::npos);
    EXPECT_EQ(run.log.substr(frozen + 8, 16), run.log.substr(still + 7, 16));  // frozen again in the zone
    // the time left went on counting down from where the save left it
    EXPECT_LT(std::atof(puppet.c_str() + 2), std::atof(running.role("zorvan", "powerpuppet").c_str() + 2));

    EXPECT_EQ(ended.role("zorvan", "powerpuppet"), "0");
    EXPECT_NE(ended.role("guard2", "clan"), "1");
    EXPECT_EQ(ended.role("zorvan", "powerstoptime"), "0");
}
