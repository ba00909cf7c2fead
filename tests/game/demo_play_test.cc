// Plays the demo in a real window (under Xvfb in CI) through an input feed:
// flies the camera, picks a crate, goes to the Hall and back, saves,
// restarts and loads the save.
#include "game_fixture.h"
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Image
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool loaded() const { return width > 0; }
    const unsigned char* at(int x, int y) const { return &rgba[size_t(y * width + x) * 4]; }
};

Image readPng(const std::string& path)
{
    Image img;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return img;
    png.format = PNG_FORMAT_RGBA;
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
        img.width = int(png.width);
        img.height = int(png.height);
    }
    return img;
}

// Share of pixels in the lower half that differ from the background colour.
double drawnShare(const Image& img)
{
    const unsigned char* bg = img.at(img.width / 2, 2);
    int drawn = 0, total = 0;
    for (int y = img.height / 2; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4, total++) {
            const unsigned char* p = img.at(x, y);
            if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 30)
                drawn++;
        }
    return double(drawn) / total;
}

double differingShare(const Image& a, const Image& b)
{
    int differ = 0, total = 0;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4, total++) {
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30)
                differ++;
        }
    return double(differ) / total;
}

// Each level load draws one frame per loading step of the load screen, and
// the feed counts those frames too. The loads of the run below, by the play
// frame from which they count: the Yard at the start, demo2, the Yard again
// and the save game (a restart loads nothing new).
int withLoadFrames(int frame)
{
    const struct { int from; int frames; } loads[] = {{0, 25}, {15, 5}, {35, 25}, {85, 25}};
    int shifted = frame;
    for (const auto& load : loads)
        if (frame >= load.from)
            shifted += load.frames;
    return shifted;
}

// Moves every event of the feed by the load frames before it.
std::string withLoadFrames(const std::string& feed)
{
    std::istringstream in(feed);
    std::string out, line;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        out += std::to_string(withLoadFrames(std::stoi(line.substr(0, space)))) + line.substr(space) + "\n";
    }
    return out;
}

// One console line: open the console, type, run it, close it.
std::string consoleLine(int frame, const std::string& lua)
{
    return std::to_string(frame) + " key f4 down\n" + std::to_string(frame + 1) + " key f4 up\n" +
           std::to_string(frame + 3) + " text " + lua + "\n" + std::to_string(frame + 4) + " key return down\n" +
           std::to_string(frame + 5) + " key return up\n" + std::to_string(frame + 6) + " key escape down\n" +
           std::to_string(frame + 7) + " key escape up\n";
}

ProgramRun play(const TempHome& home, const std::string& feed, int frames, const std::string& shot)
{
    std::string feedPath = home.path() + "/feed.txt";
    std::ofstream(feedPath) << feed;
    return runProgram(home, frames,
                      "ZRV_VIDEO=gl ZRV_INPUT=" + feedPath + " ZRV_SCREENSHOT=" + home.path() + "/" + shot);
}

}  // namespace

TEST(DemoPlayTest, FliesPicksSwitchesSavesRestartsAndLoads)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempHome home;

    ProgramRun still = play(home, "", withLoadFrames(0) + 20, "still.png");
    ASSERT_EQ(still.exitCode, 0) << still.log;
    Image before = readPng(home.path() + "/still.png");
    ASSERT_TRUE(before.loaded());
    EXPECT_GT(drawnShare(before), 0.5) << "the room's floor fills the lower half";

    // behind the hero G picks where the hero camera aims; the free camera shows
    // crate_a under the mouse
    std::string feed =
        consoleLine(0, "lookup('/game'):getactivelevel():activatecamera('camera')") +
        "8 move 0.175 0.66\n"
        "8 key g down\n9 key g up\n" +
        consoleLine(10, "lookup('/game'):activatelevel('levels:demo2.n2')") +
        consoleLine(30, "lookup('/game'):activatelevel('levels:default_level.n2')") +
        consoleLine(50, "lookup('/game'):getactivelevel():saveas('savegames:e2e.n2')") +
        "70 key f6 down\n71 key f6 up\n" +
        consoleLine(80, "lookup('/game'):activatelevel('savegames:e2e.n2')") +
        "100 key f1 down\n101 key f1 up\n"
        "102 key w down\n130 key w up\n";
    ProgramRun run = play(home, withLoadFrames(feed), withLoadFrames(140), "moved.png");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const char* line : {"ZRV_Game: Opening game!\n", "ZRV_Level: Picked game object: crate_a.\n",
                             "ZRV_Game: Activating level: levels:demo2.n2!\n",
                             "ZRV_Level: Opening level: demo2!\n",
                             "ZRV_Game: Restarting level: levels:default_level.n2!\n",
                             "ZRV_Game: Activating level: savegames:e2e.n2!\n", "ZRV_Game: Closing game!\n",
                             "ZRV_Engine: FINISHING ENGINE!\n"})
        EXPECT_NE(run.log.find(line), std::string::npos) << line;
    for (const char* bad : {"NEBULA ASSERTION", "Can't", "Couldn't", "nLuaServer:"}) {
        size_t at = run.log.find(bad);
        EXPECT_EQ(at, std::string::npos) << run.log.substr(at == std::string::npos ? 0 : at, 200);
    }

    std::string save = home.read("xdg/Tamberlin Soft/savegames/e2e.n2");
    EXPECT_EQ(save.rfind("-- $parser:nluaserver$ $class:zrvlevel$", 0), 0u);
    EXPECT_NE(save.find("new('zrvprmcreator', 'crate_a')"), std::string::npos);
    // the walking humanoid keeps its track and its aim
    EXPECT_NE(save.find("new('zrvprmactor', 'actor')"), std::string::npos);
    EXPECT_NE(save.find("call('addparamstring', 'walk')"), std::string::npos);

    Image after = readPng(home.path() + "/moved.png");
    ASSERT_TRUE(after.loaded());
    EXPECT_GT(drawnShare(after), 0.3);
    EXPECT_GT(differingShare(before, after), 0.1) << "the camera flew between the two pictures";
}
