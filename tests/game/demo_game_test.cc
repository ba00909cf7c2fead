// The demo as it ships, played as a player would: the real program on a copy
// of the whole game, driven by an input feed.
#include "game_fixture.h"
#include <png.h>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lines of the log that must never show in a clean run.
const char* const kFaults[] = {"NEBULA ASSERTION", "Can't load", "can't load", "nLuaServer:", "is not unique",
                               "must contain exactly one", "Invalid state graph", "AI Message:",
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
    // Moves the hero (with its body) and lets it take a step, so that the
    // AI and role-playing worlds see where it went.
    Feed& moveHero(int frame, float x, float z)
    {
        std::ostringstream lua;
        lua << "put('zorvan', " << x << ", 0.9, " << z << ")";
        console(frame, lua.str());
        text << frame + 9 << " key w down\n" << frame + 10 << " key w up\n";
        return *this;
    }
    Feed& key(int frame, const std::string& name)
    {
        text << frame << " key " << name << " down\n" << frame + 1 << " key " << name << " up\n";
        return *this;
    }
    // Presses spaced ten frames apart.
    Feed& keys(int frame, const std::string& name, int count)
    {
        for (int i = 0; i < count; i++)
            key(frame + 10 * i, name);
        return *this;
    }
    // Drags with the left button from a point onto the shop's statistics panel.
    Feed& drag(int frame, float x, float y)
    {
        text << frame << " move " << x << " " << y << "\n" << frame + 2 << " button btn0 down\n" << frame + 4
             << " move 0.5 0.2\n" << frame + 6 << " move 0.146 0.3125\n" << frame + 8 << " button btn0 up\n";
        return *this;
    }
    Feed& line(const std::string& event)
    {
        text << event << "\n";
        return *this;
    }
    Feed& click(int frame, float x, float y)
    {
        text << frame << " move " << x << " " << y << "\n" << frame + 2 << " move " << x << " " << y << "\n"
             << frame + 4 << " button btn0 down\n" << frame + 6 << " button btn0 up\n";
        return *this;
    }
    // "New game" of the start menu.
    Feed& newGame(int frame) { return click(frame, 0.81f, 0.13f); }
    // Reads through the Yard's briefing, which stands from about frame 140 of
    // a new game, and leaves it, so that the console takes the keys again.
    Feed& readBriefing(int frame)
    {
        for (int i = 0; i < 6; i++)
            text << frame + 7 * i << " key space down\n" << frame + 7 * i + 1 << " key space up\n";
        text << frame + 44 << " key escape down\n" << frame + 45 << " key escape up\n";
        return *this;
    }
    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
};

// Lua helpers for the console: where(name) logs "<name> at x z" (or "<name>
// gone"), put(name, x, y, z) moves an object with its body, hero() is the
// active level's hero, say(text) logs a line.
const char* const kHelpers[] = {
    "function obj(n) return lookup('/game'):getactivelevel():findgameobject(n) end "
    "function say(t) puts(t .. '\\n') end",
    "function where(n) local o = obj(n) if o then local x, y, z = o:gettranslation() "
    "say(string.format('%s at %.1f %.1f', n, x, z)) else say(n .. ' gone') end end",
    "function put(n, x, y, z) local o = obj(n) o:settranslation(x, y, z) o:getphysicalagent():settranslation(x, y, z) end",
    "function hero() return obj('zorvan') end "
    "function state() local h = hero() say(string.format('hero health %d gadgets %d ammo %d capsules %d', "
    "h:gethealth(), h:getgadgets('common'), h:getammo('uzi'), h:getcapsules())) end",
    "function loot(x, z) for i = 0, 60 do local n = 'item(auto' .. i .. ')' if obj(n) then say('loot ' .. n) "
    "where(n) end end end",
};

Feed& withHelpers(Feed& feed, int frame)
{
    for (const char* line : kHelpers) {
        feed.console(frame, line);
        frame += 10;
    }
    return feed;
}

// Replaces the line of a file's command, or drops it when `line` is empty.
void replaceCommand(const TempHome& home, const std::string& file, const std::string& command, const std::string& line)
{
    std::string text = home.read(file);
    const size_t at = text.find("call('" + command + "'");
    if (at == std::string::npos)
        return;
    const size_t end = text.find('\n', at) + 1;
    text.replace(at, end - at, line.empty() ? "" : line + "\n");
    home.write(file, text);
}

// The game as it ships, drawn as fast as the machine can.
void quickFrames(const TempHome& home)
{
    replaceCommand(home, "system/game.n2", "setfpslimit", "");
}

// Headless unless the environment names a video device (and a screenshot).
ProgramRun run(const TempHome& home, const Feed& feed, int frames, const std::string& env = "")
{
    quickFrames(home);
    const std::string path = home.path() + "/feed.txt";
    home.write("feed.txt", feed.str());
    return runProgram(home, frames, "ZRV_INPUT=" + path + " " + env);
}

// The log's lines that start with the prefix, in order, from the offset on.
std::vector<std::string> linesStarting(const std::string& log, const std::string& prefix, size_t from = 0)
{
    std::vector<std::string> out;
    std::istringstream in(log.substr(std::min(from, log.size())));
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

// A "hero health H gadgets G ammo A capsules C" line: its health, its
// capsules, and what the hero carries.
int healthOf(const std::string& state)
{
    return std::atoi(state.c_str() + std::string("hero health ").size());
}
int capsulesOf(const std::string& state)
{
    const size_t at = state.find(" capsules ");
    return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + 10);
}
std::string carriedOf(const std::string& state)
{
    const size_t at = state.find(" gadgets ");
    return at == std::string::npos ? std::string() : state.substr(at);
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

// The hero's trash and common gadgets, shield level, rockets and aiming.
const char* const kPurse =
    "local z = hero() say('purse ' .. z:getgadgets('trash') .. ' ' .. z:getgadgets('common') .. ' ' .. "
    "z:getpowerlevel('Shield') .. ' ' .. z:getammo('rpg') .. ' ' .. z:getattackbonuslevel())";

// Whether guard1 still lives and the three explosive barrels still stand.
const char* const kFight =
    "say('fight guard1 ' .. tostring(obj('guard1'):getroleagent() ~= nil) .. ' barrels ' .. "
    "tostring(obj('xbarrel1') ~= nil and obj('xbarrel2') ~= nil and obj('xbarrel3') ~= nil))";

// Logs the hero's special action (talking, shopping, none) whenever it
// changes, every frame of the Yard.
const char* const kWatchActions =
    "local last function watchActions() local a = hero() and hero():getspecialaction() "
    "if a and a ~= last then last = a say('action ' .. a) end end "
    "lookup('/levels/yard/script'):runcommandasync('watchActions()')";

// Puts the hero two and a half metres before an object, on the line the
// hero camera looks along, so that walking forward takes it there.
std::string beforeObject(const std::string& name)
{
    return "local hx, hy, hz = hero():gettranslation() local cx, cy, cz = obj('herocam'):gettranslation() "
           "local dx, dz = hx - cx, hz - cz local n = math.sqrt(dx * dx + dz * dz) "
           "local px, py, pz = obj('" + name + "'):gettranslation() put('zorvan', px - dx / n * 2.5, 0.9, pz - dz / n * 2.5)";
}

}  // namespace

// The demo as a player goes through it, every step by the input feed except
// where the hero would have to be steered across a level (the console then
// puts it where it would walk to): the start menu's new game, the Yard's
// briefing skipped, two talks with the technomonk (his gift the first time,
// straight to his wares the second) and a purchase, the hero's own gun
// bringing a guard down, its loot taken, a power used, the plate walked onto
// and the gate open, the exit into the Hall with the hero and its gun, the
// trader's shop, a save and its load, the goal walked onto, the closing
// briefing read and left, and the game's end.
TEST(DemoGameTest, FromTheStartMenuThroughTheYardAndTheHallToTheEnd)
{
    TempHome home(TempHome::WHOLE_GAME);
    Feed feed;
    feed.newGame(40).readBriefing(150);
    withHelpers(feed, 200)
        .console(250, kWatchActions)
        .console(257, "state()")
        // the technomonk beside the hero's start: his gift, then his shop, where the shield's next level is bought
        .key(267, "f").keys(282, "space", 7).key(357, "escape")
        .drag(372, 0.7637f, 0.0495f)
        .key(400, "escape")
        .console(405, std::string(kPurse) + " hero():setattackbonuslevel(0)")
        // again: he remembers, and goes straight to his wares (no second gift)
        .key(420, "f").keys(435, "space", 6).key(500, "escape").key(515, "escape")
        .console(520, std::string(kPurse) + " hero():setattackbonuslevel(1)")
        // the fight: the hero camera turned onto the guard by the barrel, the fire gun in the
        // right upper hand locks onto it and fires while the button is held
        .line("528 move 0.5 0.5").line("530 move -0.8 0.5")
        .console(535, kFight)
        .line("545 button btn0 down").line("625 button btn0 up")
        .console(630, kFight)
        .console(715, "state() loot()")
        // the loot where the guard fell is walked over
        .console(730, "local o for i = 0, 60 do o = obj('item(auto' .. i .. ')') if o then break end end "
                      "local x, y, z = o:gettranslation() put('zorvan', x, 0.9, z)")
        .key(739, "w")
        // a power: regeneration (the ninth) costs capsules
        .key(780, "9").line("783 key space down").line("786 key space up")
        .console(830, "state()")
        // the hero walks onto the plate, which opens the gate; through it to the exit
        .console(845, "say('gate open ' .. tostring(obj('gate1'):isgateopened(-1)))")
        .console(855, beforeObject("plate1"))
        .line("866 key w down").line("930 key w up")
        .console(940, "say('gate open ' .. tostring(obj('gate1'):isgateopened(-1)))")
        .moveHero(950, 6.6, -5.5)
        .moveHero(970, 7.6, -7.6)
        // the Hall: the trader by the entrance opens his shop at once; rockets are bought
        .console(1300, "where('zorvan') where('zorvan_uzi') state()")
        .console(1310, kPurse)
        .key(1322, "f")
        .drag(1337, 0.545f, 0.0495f)
        .key(1365, "escape")
        .console(1380, kPurse)
        .console(1395, "state() lookup('/game'):getactivelevel():saveas('savegames:e2e.n2') say('saved')")
        .console(1410, "lookup('/game'):activatelevel('savegames:e2e.n2')")
        .console(1650, "say('loaded ' .. lookup('/game'):getactivelevelname()) where('zorvan') where('zorvan_uzi') state()")
        .console(1660, kPurse)
        // onto the goal (the brute's hammer would knock a walking hero about); the closing
        // briefing is read and left, which ends the game before the frames run out
        .moveHero(1675, 8, -8)
        .keys(1730, "space", 6)
        .key(1800, "escape");
    ProgramRun result = run(home, feed, 1950);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    expectCleanLog(result.log);
    const std::string& log = result.log;

    // the start menu, then the Yard
    const size_t menu = log.find("ZRV_Game: Activating level: levels:menu.n2!");
    const size_t yard = log.find("ZRV_Game: Activating level: levels:yard.n2!");
    ASSERT_NE(menu, std::string::npos);
    ASSERT_NE(yard, std::string::npos) << log;
    EXPECT_LT(menu, yard);

    // two talks, each ending in the shop; the gift (a surer aim) the first time only, and the
    // shield bought with 6 trash and 2 common gadgets of 10 and 6
    const std::vector<std::string> actions = linesStarting(log, "action ");
    const std::vector<std::string> talks = {"action none",     "action talking", "action shopping", "action none",
                                            "action talking", "action shopping", "action none"};
    ASSERT_GE(actions.size(), talks.size()) << log;
    EXPECT_EQ(std::vector<std::string>(actions.begin(), actions.begin() + talks.size()), talks);
    const std::vector<std::string> purses = linesStarting(log, "purse ");
    ASSERT_EQ(purses.size(), 5u) << log;
    EXPECT_EQ(purses[0], "purse 4 4 1 0 1");
    EXPECT_EQ(purses[1], "purse 4 4 1 0 0");

    // the hero's own gun brought the guard down, no barrel's blast
    EXPECT_EQ(linesStarting(log, "fight "),
              (std::vector<std::string>{"fight guard1 true barrels true", "fight guard1 false barrels true"}));

    // the enemies hurt the hero; loot from the enemy pool lies where the guard fell, and
    // walking over it takes some; the power took a capsule
    const auto yardStates = linesStarting(log, "hero health");
    ASSERT_GE(yardStates.size(), 3u) << log;
    EXPECT_LT(healthOf(yardStates[1]), healthOf(yardStates[0])) << yardStates[1];
    EXPECT_FALSE(linesStarting(log, "loot item(auto").empty()) << log;
    EXPECT_NE(carriedOf(yardStates[1]), carriedOf(yardStates[2]));
    EXPECT_LT(capsulesOf(yardStates[2]), capsulesOf(yardStates[1])) << yardStates[2];

    // the plate opened the gate once the hero walked onto it
    EXPECT_EQ(linesStarting(log, "gate open "), (std::vector<std::string>{"gate open false", "gate open true"}));

    // the exit carries the hero with its gun to the Hall's spawn point
    const size_t hall = log.find("ZRV_Game: Activating level: levels:hall.n2!");
    ASSERT_NE(hall, std::string::npos) << log;
    EXPECT_NE(log.find("zorvan at -8.0 8.0", hall), std::string::npos) << log;
    const auto hero = positions(log.substr(hall), "zorvan");
    const auto gun = positions(log.substr(hall), "zorvan_uzi");
    ASSERT_EQ(gun.size(), 2u) << log;
    ASSERT_GE(hero.size(), 2u) << log;
    EXPECT_LT(std::abs(gun[0].first - hero[0].first) + std::abs(gun[0].second - hero[0].second), 1.5f);
    const auto hallStates = linesStarting(log, "hero health", hall);
    ASSERT_GE(hallStates.size(), 3u) << log;
    EXPECT_EQ(carriedOf(hallStates[0]), carriedOf(yardStates[2]));
    EXPECT_GT(healthOf(hallStates[0]), 0);

    // the trader sold three rockets for 3 trash and 1 common gadget
    int trash = 0, common = 0;
    ASSERT_EQ(std::sscanf(purses[2].c_str(), "purse %d %d 1 0 1", &trash, &common), 2) << purses[2];
    EXPECT_EQ(purses[3], "purse " + std::to_string(trash - 3) + " " + std::to_string(common - 1) + " 1 3 1");

    // the save holds the Hall, its hero and its enemies; loading it gives the same hero back,
    // its gun in hand and its purchases
    const std::string save = home.read("xdg/Tamberlin Soft/savegames/e2e.n2");
    ASSERT_FALSE(save.empty()) << log;
    for (const char* part : {"call('setlevelname', 'Hall')", "new('zrvprmcreator', 'zorvan')",
                             "new('zrvprmcreator', 'brute')", "new('zrvprmcreator', 'trader')",
                             "'prototypes:zorvan.n2'", "'gadgetscommon'", "'ammorpg'"})
        EXPECT_NE(save.find(part), std::string::npos) << part << " in\n" << save;
    EXPECT_NE(log.find("loaded savegames:e2e.n2"), std::string::npos) << log;
    EXPECT_EQ(carriedOf(hallStates[2]), carriedOf(hallStates[1]));
    EXPECT_EQ(purses[4], purses[3]);
    EXPECT_LT(std::abs(gun[1].first - hero.back().first) + std::abs(gun[1].second - hero.back().second), 1.5f);

    // the goal's closing briefing, left with Escape, ends the game before its frames run out
    const size_t won = log.find("Zorvan has reached the goal: the demo is won.");
    ASSERT_NE(won, std::string::npos) << log;
    EXPECT_LT(won, log.find("ZRV_Game: Closing game!"));
    EXPECT_EQ(log.find("nGfxServer2: the budget of"), std::string::npos) << log.substr(won);
}

namespace {


struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[size_t(y * width + x) * 4]; }
};

Picture readPicture(const std::string& path)
{
    Picture picture;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return picture;
    png.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr)) {
        picture.width = int(png.width);
        picture.height = int(png.height);
    }
    return picture;
}

// How many distinct colours (to 4 bits a channel) a sparse sample of the picture holds.
int colours(const Picture& picture)
{
    std::vector<bool> seen(4096);
    int count = 0;
    for (int y = 0; y < picture.height; y += 7)
        for (int x = 0; x < picture.width; x += 7) {
            const unsigned char* p = picture.at(x, y);
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[size_t(key)]) {
                seen[size_t(key)] = true;
                count++;
            }
        }
    return count;
}

// Bright pixels (text on a dark panel) in a rectangle of the 1024 x 768 screen.
int brightPixels(const Picture& picture, int x0, int y0, int x1, int y1)
{
    const float sx = picture.width / 1024.0f, sy = picture.height / 768.0f;
    int bright = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); y++)
        for (int x = int(x0 * sx); x < int(x1 * sx); x++) {
            const unsigned char* p = picture.at(x, y);
            if (p[0] + p[1] + p[2] > 330)
                bright++;
        }
    return bright;
}

// A drawn run that ends with a screenshot of its last frame.
Picture shoot(const TempHome& home, const Feed& feed, int frames, const std::string& name)
{
    const std::string shot = home.path() + "/" + name;
    ProgramRun result = run(home, feed, frames, "ZRV_VIDEO=gl ZRV_SCREENSHOT=" + shot);
    EXPECT_EQ(result.exitCode, 0) << result.log;
    expectCleanLog(result.log);
    return readPicture(shot);
}

}  // namespace

// The start menu, a fight in the Yard and the Hall, as a player sees them.
// With ZRV_DOCS_SCREENSHOT set to a file, the Yard's picture is copied there
// (the README shows docs/yard.png).
TEST(DemoGameTest, ShowsTheMenuTheYardAndTheHall)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempHome home(TempHome::WHOLE_GAME);
    const Picture menu = shoot(home, Feed(), 60, "menu.png");

    Feed fight;
    fight.newGame(40).readBriefing(150);
    withHelpers(fight, 200).console(260, "put('zorvan', 5.5, 0.9, 1.5)");
    const Picture yard = shoot(home, fight, 420, "yard.png");

    replaceCommand(home, "system/game.n2", "setactivelevel", "call('setactivelevel', 'levels:hall.n2')");
    const Picture hall = shoot(home, Feed(), 80, "hall.png");

    for (const Picture* picture : {&menu, &yard, &hall}) {
        ASSERT_GT(picture->width, 0);
        EXPECT_GT(colours(*picture), 40);
    }
    if (const char* docs = getenv("ZRV_DOCS_SCREENSHOT"))
        std::filesystem::copy_file(home.path() + "/yard.png", docs, std::filesystem::copy_options::overwrite_existing);
}

// The Hall's trader opens his shop at once, and its goal shows the closing briefing.
TEST(DemoGameTest, ShowsTheHallsTraderShopAndTheClosingBriefing)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempHome home(TempHome::WHOLE_GAME);
    replaceCommand(home, "system/game.n2", "setactivelevel", "call('setactivelevel', 'levels:hall.n2')");
    const Picture shop = shoot(home, Feed().key(100, "f"), 130, "shop.png");
    Feed goal;
    withHelpers(goal, 100).moveHero(160, 8, -8).keys(200, "space", 6);
    const Picture briefing = shoot(home, goal, 270, "briefing.png");

    ASSERT_GT(shop.width, 0);
    EXPECT_GT(brightPixels(shop, 835, 10, 1015, 30), 40) << "the seller's name over the shop's portrait";
    ASSERT_GT(briefing.width, 0);
    EXPECT_GT(brightPixels(briefing, 120, 90, 500, 118), 100) << "the closing briefing's title";
    EXPECT_GT(brightPixels(briefing, 120, 180, 800, 260), 300) << "its lines";
}

// The hero's own fire gun against a guard that is awake and shoots back: the
// mouse button held, the gun in hand "ru" locks onto the guard and brings it
// down within a second and a half, near or far, while the explosive barrels
// still stand (so no blast did it).
TEST(DemoGameTest, TheHerosGunBringsDownAGuardThatFightsBack)
{
    for (const float distance : {4.0f, 8.0f, 12.0f}) {
        SCOPED_TRACE(distance);
        TempHome home(TempHome::WHOLE_GAME);
        home.skipYardBriefing();
        Feed feed;
        feed.newGame(40);
        std::ostringstream guard;
        guard << "local hx, hy, hz = hero():gettranslation() local rx, ry, rz = hero():getrotation() "
              << "put('guard1', hx + " << distance << " * math.cos(ry) + 0.3 * math.sin(ry), 0.9, hz - " << distance
              << " * math.sin(ry) + 0.3 * math.cos(ry))";
        withHelpers(feed, 200)
            .console(250, guard.str())
            .console(262, kFight)
            .line("275 button btn0 down")
            .line("350 button btn0 up")
            .console(352, kFight);
        ProgramRun result = run(home, feed, 370);
        ASSERT_EQ(result.exitCode, 0) << result.log;
        expectCleanLog(result.log);
        EXPECT_EQ(linesStarting(result.log, "fight "),
                  (std::vector<std::string>{"fight guard1 true barrels true", "fight guard1 false barrels true"}));
    }
}

// The hero's hands as a player uses them: the right upper hand picks a gun
// off the floor, aims where the camera looks and fires until the guard in
// front of it falls; the plate the hero walks onto opens the gate; a save
// keeps what each hand holds and loading it gives the gun back to the hand.
TEST(DemoGameTest, TheHeroPicksUpAGunShootsAGuardDeadAndWalksOntoThePlate)
{
    TempHome home(TempHome::WHOLE_GAME);
    home.skipYardBriefing();  // the fight's timings start with the Yard
    // the Yard with the hero's fire gun on the floor beside it, not in its hand
    std::string yard = home.read("levels/yard.n2");
    const std::string held = "call('addparamstring', 'zorvan_uzi')\n", floor = "sel('zorvan_uzi')\n";
    ASSERT_NE(yard.find(held), std::string::npos);
    yard.replace(yard.find(held), held.size(), "call('addparamstring', '')\n");
    yard.insert(yard.find(floor) + floor.size(), "call('setparamvector3', 'position', 6, 0.12, 7.9)\n");
    home.write("levels/yard.n2", yard);

    Feed feed;
    feed.newGame(40);
    withHelpers(feed, 200)
        .console(260, "where('zorvan_uzi')")
        .line("280 key g down").line("281 key g up")
        .console(350, "where('zorvan_uzi') where('zorvan')")
        // a guard stands still three metres in front of the hero's right hand
        .console(370, "local hx, hy, hz = hero():gettranslation() local rx, ry, rz = hero():getrotation() "
                      "put('guard1', hx + 3 * math.cos(ry) + 0.3 * math.sin(ry), 0.9, hz - 3 * math.sin(ry) + 0.3 * math.cos(ry)) "
                      "lookup('/levels/yard/ai'):setautoenable(false) "
                      "lookup(string.match(tostring(obj('guard1')), 'handle (%S+)') .. '/brain'):setaienable(false)")
        .line("385 button btn0 down").line("600 button btn0 up")
        .console(620, "lookup('/game'):getactivelevel():saveas('savegames:hands.n2') say('saved')")
        .console(640, "say('gate ' .. tostring(obj('gate1'):isgateopened(-1)))")
        // the hero walks onto the plate from two and a half metres before it
        .console(660, "local hx, hy, hz = hero():gettranslation() local cx, cy, cz = obj('herocam'):gettranslation() "
                      "local dx, dz = hx - cx, hz - cz local n = math.sqrt(dx * dx + dz * dz) "
                      "local px, py, pz = obj('plate1'):gettranslation() put('zorvan', px - dx / n * 2.5, 0.9, pz - dz / n * 2.5)")
        .line("675 key w down").line("740 key w up")
        .console(760, "say('gate ' .. tostring(obj('gate1'):isgateopened(-1)))")
        .console(780, "lookup('/game'):activatelevel('savegames:hands.n2')")
        .console(1000, "where('zorvan_uzi') where('zorvan') lookup('/game'):getactivelevel():saveas('savegames:again.n2')");
    ProgramRun result = run(home, feed, 1020);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    expectCleanLog(result.log);
    const std::string& log = result.log;

    // the gun leaves the floor for the hand and moves with the hero
    const auto gun = positions(log, "zorvan_uzi");
    const auto hero = positions(log, "zorvan");
    ASSERT_EQ(gun.size(), 3u) << log;
    ASSERT_EQ(hero.size(), 2u) << log;
    EXPECT_FLOAT_EQ(gun[0].first, 6.0f);
    EXPECT_FLOAT_EQ(gun[0].second, 7.9f);
    for (size_t i : {1, 2}) {
        EXPECT_NE(gun[i], gun[0]);
        EXPECT_LT(std::abs(gun[i].first - hero[i - 1].first) + std::abs(gun[i].second - hero[i - 1].second), 1.5f) << i;
    }

    // the guard fell: the save counts a kill and keeps the guard dead
    const std::string save = home.read("xdg/Tamberlin Soft/savegames/hands.n2");
    ASSERT_FALSE(save.empty()) << log;
    EXPECT_NE(save.find("call('setkilledenemiesnumber'"), std::string::npos);
    const size_t guard = save.find("new('zrvprmcreator', 'guard1')");
    ASSERT_NE(guard, std::string::npos);
    EXPECT_LT(save.find("call('setparambool', 'act', false)", guard), save.find("new('zrvprmcreator'", guard + 1));

    // the plate opened the gate once the hero walked onto it
    const size_t closed = log.find("gate false"), opened = log.find("gate true");
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_LT(closed, opened);

    // the right upper hand holds the gun in the save and again after loading it
    for (const char* file : {"hands.n2", "again.n2"}) {
        const std::string text = home.read(std::string("xdg/Tamberlin Soft/savegames/") + file);
        const size_t hand = text.find("call('addparamstring', 'ru')", text.find("new('zrvprmcreator', 'zorvan')"));
        ASSERT_NE(hand, std::string::npos) << file;
        EXPECT_EQ(text.find("call('addparamstring', 'zorvan_uzi')", hand), text.find("call('addparamstring'", hand + 1)) << file;
    }
}
