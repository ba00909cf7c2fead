/*
 * Checks the input server against real SDL events. Tests push events into SDL's queue, call
 * Trigger once to let the server collect them, and then look both at the server's state and at
 * what is left in the queue. The queue is shared with other readers, so what the server leaves
 * behind matters as much as what it takes. Most of this needs only SDL's event system; the mouse
 * position test needs a window and is skipped without a display.
 */
#include "input/nsdleventranges.h"
#include "input_fixture.h"
#include <SDL.h>

namespace {

// The event starts zeroed, so it counts as a first press unless the caller sets repeat.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

}  // namespace

class SdlInputTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left from starting SDL would upset the exact counts in the tests.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        SDL_Quit();
        InputTest::TearDown();
    }
};

// The input server takes keyboard and mouse events and leaves the quit and
// window events in the queue for the graphics server.
TEST_F(SdlInputTest, TakesOnlyInputEventsFromTheSharedQueue)
{
    auto* input = static_cast<nDI8Server*>(kernel->New("ndi8server", "/sys/servers/input"));
    input->BeginMap();
    input->Map("keyb0:w.down", "fwd");
    input->EndMap();

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    repeat.key.repeat = 1;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "w", sizeof(text.text.text));
    // Foreign events are mixed in between the input events, so the server has to pick its own out
    // of the middle of the queue.
    for (SDL_Event* e : {&quit, &down, &window, &repeat, &text})
        ASSERT_EQ(SDL_PushEvent(e), 1);

    input->Trigger(0.0);
    // The key press, its repeat and the text, in the order they were pushed.
    ASSERT_EQ(input->GetEvents().size(), 3u);
    EXPECT_EQ(input->GetEvents()[1].repeat, true);
    EXPECT_EQ(input->GetEvents()[2].text, "w");
    EXPECT_TRUE(input->GetButton("fwd"));

    SDL_Event left[4];
    // Peeking leaves the queue as it is. The array has room for four although two are expected, so
    // that an event wrongly left behind shows up in the count.
    int count = SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(left[0].type, Uint32(SDL_QUIT));
    EXPECT_EQ(left[1].type, Uint32(SDL_WINDOWEVENT));

    SDL_Event up = keyEvent(SDL_KEYUP, SDL_SCANCODE_W);
    SDL_PushEvent(&up);
    input->Trigger(0.1);
    EXPECT_FALSE(input->GetButton("fwd"));
}

// A feed replaces the devices; their events are still drained.
TEST_F(SdlInputTest, FeedReplacesTheDevices)
{
    nInputServer* input = NewServerWithFeed("0 key a down\n");
    SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    SDL_PushEvent(&down);
    input->Trigger(0.0);
    ASSERT_EQ(input->GetEvents().size(), 1u);
    EXPECT_STREQ(input->GetKeyName(input->GetEvents()[0].key), "a");
    // With a null array SDL just counts the matching events; zero means the pushed w was removed
    // although the feed supplied the input.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, N_SDL_INPUT_FIRST, N_SDL_INPUT_LAST), 0);
}

TEST(SdlWindowInput, MousePositionIsAFractionOfTheWindow)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (xvfb-run)";
    nKernelServer kernel;
    ninputpackage();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 400, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Creating the window can queue events of its own; they are fetched and dropped before the
    // test pushes its motion.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto* input = static_cast<nInputServer*>(kernel.New("ndi8server", "/sys/servers/input"));
    input->BeginMap();
    input->Map("relmouse0:+x", "camright");
    input->EndMap();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.x = 100;
    motion.motion.y = 150;
    motion.motion.xrel = 40;
    SDL_PushEvent(&motion);
    input->Trigger(0.0);
    // The window is 400 by 200, so 100 / 400 = 0.25 and 150 / 200 = 0.75. The slider uses the
    // relative motion instead: 40 / 400 = 0.1 of the width, times ten, gives 1.0.
    EXPECT_FLOAT_EQ(input->GetMousePos().x, 0.25f);
    EXPECT_FLOAT_EQ(input->GetMousePos().y, 0.75f);
    EXPECT_FLOAT_EQ(input->GetSlider("camright"), 1.0f);

    SDL_DestroyWindow(window);
    SDL_Quit();
}
