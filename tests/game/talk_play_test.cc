// Plays the Yard in a real window (under Xvfb in CI) through one input
// feed: the briefing is read and skipped, the technomonk is talked to twice
// (the gift the first time, straight to the wares the second), two things
// are bought in his shop, the game is saved and loaded, and the statistics
// window opens. Runs cut at the windows take their screenshots.
#include "game_fixture.h"
#include "resource/nimage.h"
#include "resource/nimagereader.h"
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class Feed
{
public:
    void key(int frame, const char* name)
    {
        line(frame, std::string("key ") + name + " down");
        line(frame + 1, std::string("key ") + name + " up");
    }
    // Presses spaced ten frames apart.
    void keys(int frame, const char* name, int count)
    {
        for (int i = 0; i < count; i++)
            key(frame + 10 * i, name);
    }
    void move(int frame, float x, float y) { line(frame, "move " + std::to_string(x) + " " + std::to_string(y)); }
    void click(int frame)
    {
        line(frame, "button btn0 down");
        line(frame + 2, "button btn0 up");
    }
    // Drags with the left button from a point onto the shop's statistics panel.
    void drag(int frame, float x, float y)
    {
        move(frame, x, y);
        line(frame + 2, "button btn0 down");
        move(frame + 4, 0.5f, 0.2f);
        move(frame + 6, 0.146f, 0.3125f);
        line(frame + 8, "button btn0 up");
    }
    // Opens the console, runs a Lua line, closes it.
    void console(int frame, const std::string& lua)
    {
        key(frame, "f4");
        line(frame + 3, "text " + lua);
        key(frame + 4, "return");
        key(frame + 6, "escape");
    }
    const std::string& text() const { return lines; }

private:
    void line(int frame, const std::string& event) { lines += std::to_string(frame) + " " + event + "\n"; }
    std::string lines;
};

// The hero's trash and common gadgets, shield level, rockets and aiming, in the log.
const char* kReport =
    "local z=lookup('/game'):getactivelevel():findgameobject('zorvan') puts('hero: '..z:getgadgets('trash')..' '.."
    "z:getgadgets('common')..' '..z:getpowerlevel('Shield')..' '..z:getammo('rpg')..' '..z:getattackbonuslevel()..'\\n')";

std::string playFeed()
{
    Feed feed;
    feed.keys(100, "space", 4);  // through the briefing
    feed.key(140, "escape");    // and into the Yard
    feed.key(155, "f");         // the monk's talk: the gift, then his wares
    feed.keys(170, "space", 7);
    feed.key(245, "escape");
    feed.drag(260, 0.7637f, 0.0495f);  // the shield's next level, 6 trash and 2 common
    feed.drag(275, 0.4355f, 0.0495f);  // rockets, 3 trash and 1 common
    feed.move(290, 0.4355f, 0.1224f);  // over the energy upgrade
    feed.key(305, "escape");
    feed.key(320, "i");                // the statistics, over the shield's row
    feed.move(330, 0.2f, 0.1406f);
    feed.key(345, "i");
    feed.key(360, "f");  // again: he remembers, and goes straight to his wares
    feed.keys(375, "space", 6);
    feed.key(440, "escape");
    feed.key(455, "escape");
    feed.console(470, kReport);
    feed.console(490, "lookup('/game'):getactivelevel():saveas('savegames:talk.n2')");
    feed.console(510, "lookup('/game'):activatelevel('savegames:talk.n2')");
    feed.console(600, kReport);
    return feed.text();
}

// The Yard at once, without the start menu.
void startInTheYard(const TempHome& home)
{
    std::string game = home.read("system/game.n2");
    const std::string start = "call('setactivelevel', '";
    const size_t from = game.find(start);
    ASSERT_NE(from, std::string::npos);
    game.replace(from, game.find('\n', from) - from, start + "levels:yard.n2')");
    home.write("system/game.n2", game);
}

struct Shot
{
    nImage image;
    std::string log;
};

Shot playUntil(const TempHome& home, int frames, const char* video = "gl")
{
    std::string feedPath = home.path() + "/feed.txt";
    std::ofstream(feedPath) << playFeed();
    std::string shot = home.path() + "/shot.png";
    std::remove(shot.c_str());
    ProgramRun run =
        runProgram(home, frames, std::string("ZRV_VIDEO=") + video + " ZRV_INPUT=" + feedPath + " ZRV_SCREENSHOT=" + shot);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    Shot result;
    result.log = run.log;
    std::ifstream in(shot, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::string error;
    if (std::string(video) == "gl") {
        EXPECT_TRUE(nImageReader::Decode(data.str(), result.image, error)) << error;
    }
    return result;
}

// Pixels of text on a dark panel: bright ones in a rectangle of the 1024 x 768 screen.
int textPixels(const nImage& image, int x0, int y0, int x1, int y1)
{
    if (image.IsEmpty())
        return 0;
    const float sx = image.GetWidth() / 1024.0f, sy = image.GetHeight() / 768.0f;
    int bright = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); y++)
        for (int x = int(x0 * sx); x < int(x1 * sx); x++) {
            const uint8_t* p = image.Pixel(x, y);
            if (p[0] + p[1] + p[2] > 330)
                bright++;
        }
    return bright;
}

int count(const std::string& log, const std::string& line)
{
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        n++;
    return n;
}

}  // namespace

TEST(TalkPlayTest, BriefingTalkShopSaveLoadAndStatistics)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempHome home(TempHome::WHOLE_GAME);
    startInTheYard(home);

    Shot briefing = playUntil(home, 118);
    EXPECT_GT(textPixels(briefing.image, 120, 90, 400, 118), 100) << "the title";
    EXPECT_GT(textPixels(briefing.image, 120, 180, 800, 220), 300) << "the first lines";

    // the second talk: the greeting, "back again" and the hero's line, without the gift between them
    Shot talk = playUntil(home, 420);
    EXPECT_GT(textPixels(talk.image, 220, 20, 800, 70), 600) << "three spoken lines";
    EXPECT_EQ(textPixels(talk.image, 220, 72, 800, 120), 0) << "and no fourth";
    EXPECT_GT(textPixels(talk.image, 835, 10, 1015, 30), 40) << "the monk's name";

    Shot shop = playUntil(home, 295);
    EXPECT_GT(textPixels(shop.image, 840, 328, 1015, 346), 40) << "the hovered item's description";
    EXPECT_GT(textPixels(shop.image, 835, 10, 1015, 30), 40) << "the monk's name";

    Shot stats = playUntil(home, 338);
    EXPECT_GT(textPixels(stats.image, 20, 330, 356, 400), 300) << "the shield's description";

    // the whole run again without a picture, for the log
    Shot whole = playUntil(home, 660, "null");
    EXPECT_NE(whole.log.find("ZRV_Game: Activating level: savegames:talk.n2!"), std::string::npos);
    EXPECT_EQ(count(whole.log, "hero: 1 3 1 3 1\n"), 2) << "10 trash and 6 common less 9 and 3, the shield at "
                                                            "level 1, 3 rockets and the gift's aim, before the save "
                                                            "and after the load";
    for (const char* bad : {"NEBULA ASSERTION", "Localize: ", "nLuaServer:", "invalid sentence"}) {
        size_t at = whole.log.find(bad);
        EXPECT_EQ(at, std::string::npos) << whole.log.substr(at == std::string::npos ? 0 : at, 200);
    }
}
