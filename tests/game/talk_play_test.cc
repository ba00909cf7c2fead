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

// The hero's trash and common gadgets, shield level and rockets, in the log.
const char* kReport =
    "local z=lookup('/game'):getactivelevel():findgameobject('zorvan') puts('hero: '..z:getgadgets('trash')..' '.."
    "z:getgadgets('common')..' '..z:getpowerlevel('Shield')..' '..z:getammo('rpg')..'\\n')";

std::string playFeed()
{
    Feed feed;
    feed.keys(60, "space", 4);  // through the briefing
    feed.key(100, "escape");    // and into the Yard
    feed.key(115, "e");         // the monk's talk: the gift, then his wares
    feed.keys(130, "space", 7);
    feed.key(205, "escape");
    feed.drag(220, 0.7637f, 0.0495f);  // the shield's next level, 6 trash and 2 common
    feed.drag(235, 0.4355f, 0.0495f);  // rockets, 3 trash and 1 common
    feed.move(250, 0.4355f, 0.1224f);  // over the energy upgrade
    feed.key(265, "escape");
    feed.key(285, "e");  // again: he remembers, and goes straight to his wares
    feed.keys(300, "space", 6);
    feed.key(365, "escape");
    feed.key(380, "escape");
    feed.console(395, kReport);
    feed.console(415, "lookup('/game'):getactivelevel():saveas('savegames:talk.n2')");
    feed.console(435, "lookup('/game'):activatelevel('savegames:talk.n2')");
    feed.console(520, kReport);
    feed.key(540, "i");
    feed.move(550, 0.2f, 0.1406f);  // over the shield's row
    return feed.text();
}

struct Shot
{
    nImage image;
    std::string log;
};

Shot playUntil(const TempHome& home, int frames)
{
    std::string feedPath = home.path() + "/feed.txt";
    std::ofstream(feedPath) << playFeed();
    std::string shot = home.path() + "/shot.png";
    std::remove(shot.c_str());
    ProgramRun run = runProgram(home, frames, "ZRV_VIDEO=gl ZRV_INPUT=" + feedPath + " ZRV_SCREENSHOT=" + shot);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    Shot result;
    result.log = run.log;
    std::ifstream in(shot, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    std::string error;
    EXPECT_TRUE(nImageReader::Decode(data.str(), result.image, error)) << error;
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

    Shot briefing = playUntil(home, 78);
    EXPECT_GT(textPixels(briefing.image, 120, 90, 400, 118), 100) << "the title";
    EXPECT_GT(textPixels(briefing.image, 120, 180, 800, 220), 300) << "the first lines";

    Shot talk = playUntil(home, 150);
    EXPECT_GT(textPixels(talk.image, 220, 20, 800, 56), 300) << "two spoken lines";
    EXPECT_GT(textPixels(talk.image, 835, 10, 1015, 30), 40) << "the monk's name";

    Shot shop = playUntil(home, 240);
    EXPECT_GT(textPixels(shop.image, 840, 328, 1015, 346), 40) << "the hovered item's description";
    EXPECT_GT(textPixels(shop.image, 835, 10, 1015, 30), 40) << "the monk's name";

    Shot stats = playUntil(home, 560);
    EXPECT_GT(textPixels(stats.image, 20, 330, 356, 400), 300) << "the shield's description";
    // the second talk skips the gift: its upgrade would have set the shield back to level 0
    EXPECT_NE(stats.log.find("ZRV_Game: Activating level: savegames:talk.n2!"), std::string::npos);
    EXPECT_EQ(count(stats.log, "hero: 1 3 1 3\n"), 2) << "10 trash and 6 common less 9 and 3, the shield at "
                                                          "level 1 and 3 rockets, before the save and after the load";
    for (const char* bad : {"NEBULA ASSERTION", "Localize: ", "nLuaServer:", "invalid sentence"}) {
        size_t at = stats.log.find(bad);
        EXPECT_EQ(at, std::string::npos) << stats.log.substr(at == std::string::npos ? 0 : at, 200);
    }
}
