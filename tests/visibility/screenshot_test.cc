// The demo level drawn by the real program under a display: what stands in
// view is drawn, and a crate that an occluder hides is not, even where no
// wall covers it. Pixels are compared in small regions, never as images.
#include "game_fixture.h"
#include "gfx/ncamera2.h"
#include "resource/nimage.h"
#include "resource/nimagereader.h"
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

struct Colour
{
    float r, g, b;
    float distance(const Colour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class DemoScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
    }
    // The demo level without some of its creators.
    void removeCreators(const std::vector<std::string>& names) const
    {
        std::string text = home.read("levels/default_level.n2");
        for (const std::string& name : names) {
            const std::string head = "new('zrvprmcreator', '" + name + "')";
            const size_t start = text.find(head);
            ASSERT_NE(start, std::string::npos) << name;
            const size_t end = text.find("sel('..')\n", start);
            text.erase(start, end + 10 - start);
        }
        home.write("levels/default_level.n2", text);
    }
    // Runs the demo with OpenGL and reads the last frame.
    nImage shoot() const
    {
        const std::string shot = home.path() + "/shot.png";
        // eight frames of play after the Yard's 18 frames of the load screen
        const ProgramRun run = runProgram(home, 18 + 8, "ZRV_VIDEO=gl ZRV_SCREENSHOT='" + shot + "'");
        EXPECT_EQ(run.exitCode, 0) << run.log;
        std::ifstream in(shot, std::ios::binary);
        std::stringstream data;
        data << in.rdbuf();
        nImage image;
        std::string error;
        EXPECT_TRUE(nImageReader::Decode(data.str(), image, error)) << error << "\n" << run.log;
        return image;
    }
    // The mean colour of a 9 x 9 pixel square round the point of the world
    // where the demo's camera, at (0, 2, 8) looking along -z, sees it.
    static Colour at(const nImage& image, const vector3& point)
    {
        matrix44 view;
        view.translate(vector3(0.0f, -2.0f, -8.0f));
        const vector4 clip = (view * nCamera2().GetProjection()).transform(vector4(point.x, point.y, point.z, 1.0f));
        const int cx = int((clip.x / clip.w * 0.5f + 0.5f) * float(image.GetWidth()));
        const int cy = int((0.5f - clip.y / clip.w * 0.5f) * float(image.GetHeight()));
        Colour sum{0, 0, 0};
        for (int y = cy - 4; y <= cy + 4; y++)
            for (int x = cx - 4; x <= cx + 4; x++) {
                const uint8_t* p = image.Pixel(x, y);
                sum.r += p[0] / 81.0f;
                sum.g += p[1] / 81.0f;
                sum.b += p[2] / 81.0f;
            }
        return sum;
    }

    TempHome home;
};

const Colour BACKGROUND{0.1f * 255, 0.1f * 255, 0.15f * 255};
// On the faces turned to the camera; the floor lies behind the hidden crate's point.
const vector3 CRATE_A(-4.0f, 0.5f, 0.5f);
const vector3 BALL(2.5f, 0.5f, 2.0f);
const vector3 HIDDEN_CRATE(0.0f, 0.25f, -5.5f);
const vector3 SKY(0.0f, 8.0f, -10.0f);

TEST_F(DemoScreenshotTest, ShowsWhatIsInViewAndNotWhatTheOccluderHides)
{
    // the free camera's view, without the hero camera and the hero; without
    // the wall in front of it, only the occluder keeps the crate from being drawn
    removeCreators({"herocam", "zorvan", "wall_mid"});
    const nImage culled = shoot();
    removeCreators({"occ_mid"});
    const nImage drawn = shoot();
    ASSERT_FALSE(culled.IsEmpty());
    ASSERT_FALSE(drawn.IsEmpty());

    EXPECT_LT(at(culled, SKY).distance(BACKGROUND), 6.0f);
    EXPECT_GT(at(culled, CRATE_A).distance(BACKGROUND), 40.0f);
    EXPECT_GT(at(culled, BALL).distance(BACKGROUND), 40.0f);
    // the same frame but where the hidden crate stands
    EXPECT_LT(at(culled, CRATE_A).distance(at(drawn, CRATE_A)), 3.0f);
    EXPECT_GT(at(culled, HIDDEN_CRATE).distance(at(drawn, HIDDEN_CRATE)), 30.0f);
}

}  // namespace
