// Opens a real OpenGL window: run under Xvfb; without a display it skips.
#include "gui_fixture.h"
#include "file/nfileserver2.h"
#include "gui/nguitextlabel.h"
#include "resource/nimagereader.h"

// Replaces the base fixture's graphics server with one that draws through OpenGL and saves a
// screenshot in the test's directory, so that a test can look at real pixels.
class GuiScreenshotTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // Tested before the base SetUp, so nothing is built on a machine without a display.
        // GoogleTest still calls TearDown after a skip in SetUp.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiTest::SetUp();
        NewSkin();
        shot = dir + "/shot.png";
        // a graphics server of its own with the real backend
        gfx->Release();
        // The old server is released first because the new one takes the same path. Both variables
        // are set before the new server is created and opened.
        setenv("ZRV_VIDEO", "gl", 1);
        setenv("ZRV_SCREENSHOT", shot.c_str(), 1);
        gfx = static_cast<nGfxServer2*>(kernel->New("ngfxserver2", "/sys/servers/gfx"));
        if (!gfx->OpenDisplay())
            GTEST_SKIP() << "can't open an OpenGL window on this display";
    }
    void TearDown() override
    {
        unsetenv("ZRV_SCREENSHOT");
        GuiTest::TearDown();
    }
    std::string shot;
};

TEST_F(GuiScreenshotTest, WidgetsAppearWhereTheirRectanglesAre)
{
    gui->GetSkin()->AddBrush("red", texture.c_str(), 0, 0, 64, 32, vector4(1, 1, 1, 1));
    nGuiWindow* w = gui->NewWindow("nguiwindow", true);
    w->SetRect(nRectangle(0.0f, 0.0f, 1.0f, 1.0f));
    auto* pic = NewWidget<nGuiLabel>("nguilabel", "pic", w);
    pic->SetRect(nRectangle(0.0f, 0.0f, 0.5f, 0.5f));
    pic->SetDefaultBrush("red");
    ASSERT_TRUE(gui->AddFont("big", "DejaVu Sans", 48, true, false));
    auto* text = NewWidget<nGuiTextLabel>("nguitextlabel", "text", w);
    text->SetRect(nRectangle(0.5f, 0.5f, 1.0f, 1.0f));
    text->SetText("WWWW");
    text->SetFont("big");
    text->SetAlignment(nGuiTextLabel::Center);
    text->SetVCenter(true);
    text->SetColor(vector4(0.0f, 1.0f, 0.0f, 1.0f));
    for (int frame = 0; frame < 3; frame++) {
        ASSERT_TRUE(gfx->Trigger());
        ASSERT_TRUE(gfx->BeginScene(vector4(0, 0, 0, 1)));
        gui->Render();
        gfx->EndScene();
        gfx->PresentScene();
    }
    // The display is closed before the file is read, so the shot has to be on disk by then.
    gfx->CloseDisplay();
    std::string data, error;
    nImage img;
    ASSERT_TRUE(nFileServer2::Instance()->ReadFile(shot.c_str(), data)) << "no screenshot";
    ASSERT_TRUE(nImageReader::Decode(data, img, error)) << error;
    const int w2 = img.GetWidth() / 2, h2 = img.GetHeight() / 2;
    auto at = [&](int x, int y) { return img.Pixel(x, y); };
    // Half of the half is the middle of the quarter: x 256 in an image 1024 wide. Channel 0 is
    // red, channel 1 is green, and row 0 is at the top.
    EXPECT_EQ(at(w2 / 2, h2 / 2)[0], 255) << "the picture fills the top left quarter";
    EXPECT_EQ(at(w2 / 2, h2 / 2)[1], 0);
    EXPECT_EQ(at(w2 + w2 / 2, h2 / 2)[0], 0) << "nothing in the top right";
    int green = 0, elsewhere = 0;
    // The red picture has no green and is not counted. The comparison is strict, so a green pixel
    // exactly on the middle row or column counts as elsewhere; the centred text stays clear of
    // both.
    for (int y = 0; y < img.GetHeight(); y++)
        for (int x = 0; x < img.GetWidth(); x++)
            if (at(x, y)[1] > 128 && at(x, y)[0] < 64)
                (x > w2 && y > h2 ? green : elsewhere)++;
    EXPECT_GT(green, 200) << "the text is drawn in its quarter";
    EXPECT_EQ(elsewhere, 0);
}
