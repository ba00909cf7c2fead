/*
 * Tests the graphics server on the null backend, where state, text sizes and draw records can be
 * checked without a real display. Defaults and transforms are read from a server that was made but
 * not opened, while frames and text use OpenServers first. What a frame would have drawn is read
 * from the backend once PresentScene has ended that frame.
 */
#include "scene_fixture.h"
#include "gfx/nnullbackend.h"
#include "kernel/nenv.h"
#include <cmath>

using GfxNullTest = SceneFixture;

TEST_F(GfxNullTest, DefaultsAndDisplayModes)
{
    MakeServers();
    EXPECT_STREQ(gfx->GetBackendName(), "null");
    EXPECT_EQ(nGfxServer2::Instance(), gfx);
    const nDisplayMode2& mode = gfx->GetDisplayMode();
    EXPECT_EQ(mode.GetXPos(), 0);
    EXPECT_EQ(mode.GetWidth(), 640);
    EXPECT_EQ(mode.GetHeight(), 480);
    EXPECT_EQ(mode.GetType(), nDisplayMode2::Windowed);
    EXPECT_EQ(mode.GetBpp(), nDisplayMode2::Bpp32);
    EXPECT_TRUE(mode.GetVerticalSync());
    EXPECT_EQ(gfx->GetFeatureSet(), nGfxServer2::DX9);
    const nCamera2& cam = gfx->GetCamera();
    EXPECT_EQ(cam.GetType(), nCamera2::Perspective);
    EXPECT_FLOAT_EQ(cam.GetAngleOfView(), 60.0f);
    EXPECT_FLOAT_EQ(cam.GetAspectRatio(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(cam.GetNearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(cam.GetFarPlane(), 5000.0f);
    // The loop below walks the modes in list order and compares them row by row, so the order of
    // this table matters.
    const int sizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    nRoot* modes = ks.Lookup("/sys/share/display/adapter0/modes");
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->GetNumChildren(), 4);
    int i = 0;
    for (nRoot* m = modes->GetHead(); m; m = m->GetSucc(), i++) {
        EXPECT_EQ(static_cast<nEnv*>(m->Find("width"))->GetI(), sizes[i][0]);
        EXPECT_EQ(static_cast<nEnv*>(m->Find("height"))->GetI(), sizes[i][1]);
    }
}

TEST_F(GfxNullTest, DisplayKeepsItsStateAndTheDeviceLivesWhileOpen)
{
    MakeServers();
    // The device is null before OpenDisplay and again after CloseDisplay, so a copied pointer must
    // not be kept across a close.
    EXPECT_EQ(gfx->d3d9Device, nullptr);
    nDisplayMode2 mode;
    mode.SetWidth(1024);
    mode.SetHeight(768);
    gfx->SetDisplayMode(mode);
    ASSERT_TRUE(gfx->OpenDisplay());
    EXPECT_NE(gfx->d3d9Device, nullptr);
    EXPECT_EQ(gfx->GetDisplayWidth(), 1024);
    gfx->SetWindowTitle("Zorvan");
    EXPECT_STREQ(gfx->GetDisplayMode().GetWindowTitle(), "Zorvan");
    gfx->CloseDisplay();
    EXPECT_EQ(gfx->d3d9Device, nullptr);
    ASSERT_TRUE(gfx->OpenDisplay());
    EXPECT_NE(gfx->d3d9Device, nullptr);
}

TEST_F(GfxNullTest, TransformsAndCursor)
{
    MakeServers();
    matrix44 viewer;
    viewer.set_translation(vector3(1, 2, 3));
    matrix44 view = viewer;
    // The view matrix is the inverse of the viewer's. InvView undoes that inversion and brings
    // back the position (1, 2, 3), give or take rounding.
    view.invert();
    gfx->SetTransform(nGfxServer2::View, view);
    EXPECT_TRUE(gfx->GetTransform(nGfxServer2::InvView).pos_component().isequal(vector3(1, 2, 3), 1e-5f));
    nCamera2 cam;
    cam.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    gfx->SetCamera(cam);
    EXPECT_FLOAT_EQ(gfx->GetCamera().GetAngleOfView(), 90.0f);
    // 1 / tan(90 / 2 degrees) = 1, and the aspect ratio of 1 leaves it so. This also shows that
    // SetCamera updates the projection.
    EXPECT_FLOAT_EQ(gfx->GetTransform(nGfxServer2::Projection).m[0][0], 1.0f);
    EXPECT_EQ(gfx->GetCursorVisibility(), nGfxServer2::System);
    gfx->SetCursorVisibility(nGfxServer2::Custom);
    gfx->SetMouseCursor(nMouseCursor("textures:UserInterface/cursor.dds", 0, 0));
    EXPECT_EQ(gfx->GetCursorVisibility(), nGfxServer2::Custom);
    EXPECT_STREQ(gfx->GetMouseCursor().GetFilename(), "textures:UserInterface/cursor.dds");
}

TEST_F(GfxNullTest, TriggerStopsAfterTheFrameBudgetAndThereIsNothingToCapture)
{
    // A budget of three frames, set before the servers are made. The fixture's destructor unsets
    // both variables, so later tests run without them.
    setenv("ZRV_FRAMES", "3", 1);
    setenv("ZRV_SCREENSHOT", "/tmp/zrv_null_shot.png", 1);
    OpenServers();
    // Trigger is asked before a frame is drawn. It agrees three times, then answers false and
    // keeps doing so.
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(gfx->Trigger());
        ASSERT_TRUE(scene->BeginScene(matrix44()));
        scene->EndScene();
        scene->RenderScene();
        scene->PresentScene();
    }
    EXPECT_FALSE(gfx->Trigger());
    EXPECT_FALSE(gfx->Trigger());
    gfx->CloseDisplay();
    EXPECT_NE(log.text.find("null video, nothing to capture for '/tmp/zrv_null_shot.png'"), std::string::npos);
}

TEST_F(GfxNullTest, TextIsMeasuredWithoutADisplay)
{
    OpenServers();
    ASSERT_TRUE(gfx->AddFont("dialog", "DejaVu Sans", 24, false, false));
    EXPECT_TRUE(gfx->HasFont("dialog"));
    const vector2 one = gfx->GetTextExtent("dialog", "Hello");
    const vector2 two = gfx->GetTextExtent("dialog", "Hello\nHello");
    EXPECT_GT(one.x, 0.0f);
    // The width is that of the widest line and the height adds up, so a second equal line changes
    // y alone.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-6f);
    EXPECT_GT(gfx->GetTextExtent("dialog", "Hello Hello").x, 2.0f * one.x);
    // Text heights are fractions of the screen height. Times the default 480 rows this gives
    // pixels, about 28 for a font of size 24.
    EXPECT_NEAR(gfx->GetTextHeight("dialog") * 480.0f, 28.0f, 2.0f);
    // An unknown font falls back to the default with one log line.
    EXPECT_GT(gfx->GetTextExtent("nosuch", "Hi").x, 0.0f);
    gfx->GetTextExtent("nosuch", "Hi");
    // Equal first and last positions mean that the second call did not repeat the line.
    EXPECT_EQ(log.text.find("unknown font 'nosuch'"), log.text.rfind("unknown font 'nosuch'"));
    EXPECT_FALSE(gfx->AddFont("broken", "/nonexistent/font.ttf", 12, false, false));
    EXPECT_NE(log.text.find("can't load font '/nonexistent/font.ttf'"), std::string::npos);
    gfx->BeginScene(vector4());
    gfx->DrawText("abc", "dialog", nRectangle(0, 0, 1, 1), vector4(1, 1, 1, 1), nGfxServer2::TextCenter);
    gfx->PresentScene();
    EXPECT_EQ(static_cast<nNullBackend*>(gfx->GetBackend())->GetLastQuadDraws(), 3);
}

// A glyph one pixel high, as the underscore, only shows when it sits on a pixel row.
TEST_F(GfxNullTest, GlyphsSitOnWholePixels)
{
    OpenServers();
    gfx->BeginScene(vector4());
    // On 480 rows, 0.1 is row 48, but 0.1013 is 48.62 and 0.1029 is 49.39. The last two fall
    // between rows and have to be moved to a whole one.
    for (float y : {0.1f, 0.1013f, 0.1029f})
        gfx->DrawText("a_b", "default", vector2(0.0117f, y), vector4(1, 1, 1, 1));
    gfx->PresentScene();
    const auto& quads = static_cast<nNullBackend*>(gfx->GetBackend())->GetLastQuads();
    ASSERT_EQ(quads.size(), 9u);
    for (const nQuadDraw& q : quads) {
        EXPECT_FLOAT_EQ(q.x0, std::round(q.x0));
        EXPECT_FLOAT_EQ(q.y0, std::round(q.y0));
    }
}
