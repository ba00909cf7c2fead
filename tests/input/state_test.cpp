/*
 * Checks what mapped states read from frame to frame. Each test plays a feed, builds a mapping
 * between BeginMap and EndMap, and then calls Trigger once per frame, which takes in that frame's
 * events and works out the states that GetButton and GetSlider return. Further tests cover
 * replacing a mapping, a keyboard taken away from the mappings, the raw event list and building a
 * mapping from Lua.
 */
#include "input_fixture.h"
#include "file/nfilepackage.h"
#include "script/nluapackage.h"
#include "script/nscriptserver.h"
#include <vector>

namespace {

// What the three states must read after one trigger.
struct Frame
{
    bool held, pressed, released;
};

}  // namespace

// One key seen through the three events across frames, including a tap that
// goes down and up inside one frame.
TEST_F(InputTest, PressedHeldAndReleasedAcrossFrames)
{
    nInputServer* input = NewServerWithFeed(
        "1 key e down\n"
        "4 key e up\n"
        "6 key e down\n"
        "6 key e up\n");
    input->BeginMap();
    input->Map("keyb0:e.down", "held");
    input->Map("keyb0:e.pressed", "pressed");
    input->Map("keyb0:e.up", "released");
    input->EndMap();

    // In frame 6 the key is up again by the end of the frame, yet held must read true once, or a
    // quick tap would be lost to code that looks at held alone.
    const std::vector<Frame> expected = {
        {false, false, false},  // 0
        {true, true, false},    // 1 went down
        {true, false, false},   // 2
        {true, false, false},   // 3
        {false, false, true},   // 4 came up
        {false, false, false},  // 5
        {true, true, true},     // 6 tapped
        {false, false, false},  // 7
    };
    for (size_t frame = 0; frame < expected.size(); frame++) {
        SCOPED_TRACE(frame);
        // The feed moves on by one frame per Trigger call and not by the time passed: other tests
        // pass 0.0 throughout and still advance.
        input->Trigger(double(frame) * 0.1);
        EXPECT_EQ(input->GetButton("held"), expected[frame].held);
        EXPECT_EQ(input->GetButton("pressed"), expected[frame].pressed);
        EXPECT_EQ(input->GetButton("released"), expected[frame].released);
        input->FlushEvents();
    }
}

TEST_F(InputTest, MouseButtonsAndSeveralBindingsPerState)
{
    nInputServer* input = NewServerWithFeed(
        "0 button btn0 down\n"
        "2 button btn0 up\n"
        "3 key space down\n");
    input->BeginMap();
    input->Map("relmouse0:btn0.down", "fire");
    input->Map("keyb0:space.down", "fire");
    input->Map("relmouse0:btn0.pressed", "click");
    input->EndMap();

    // A state is on while any of its bindings is. "fire" is held by the mouse button in frames 0
    // and 1, off in frame 2 when the button comes up, and on again in frame 3 through the space
    // key.
    const bool fire[] = {true, true, false, true};
    const bool click[] = {true, false, false, false};
    for (int frame = 0; frame < 4; frame++) {
        input->Trigger(0.0);
        EXPECT_EQ(input->GetButton("fire"), fire[frame]) << frame;
        EXPECT_EQ(input->GetButton("click"), click[frame]) << frame;
    }
    // These two ask for the device state by key or button code, without going through a mapped
    // name.
    EXPECT_TRUE(input->IsKeyDown(nKeyNames::GetKey("space")));
    EXPECT_FALSE(input->IsButtonDown(nInputEvent::Left));
}

TEST_F(InputTest, SlidersSumAxisMovementAndHeldKeys)
{
    nInputServer* input = NewServerWithFeed(
        "0 move 0.5 0.5\n"
        "1 move 0.4 0.5\n"
        "1 move 0.3 0.6\n"
        "2 key left down\n"
        "2 wheel 2\n"
        "3 wheel -1\n");
    input->BeginMap();
    input->Map("relmouse0:-x", "camleft");
    input->Map("keyb0:left.down", "camleft");
    input->Map("relmouse0:+x", "camright");
    input->Map("relmouse0:+y", "fdown");
    input->Map("relmouse0:+z", "camfar");
    input->Map("relmouse0:-z", "camnear");
    input->EndMap();

    input->Trigger(0.0);  // the first move comes from the origin
    // Mouse movement is scaled by ten: 0.5 of the screen gives 5.0.
    EXPECT_FLOAT_EQ(input->GetSlider("camright"), 5.0f);
    EXPECT_FLOAT_EQ(input->GetMousePos().x, 0.5f);

    input->Trigger(0.0);  // two moves: 0.2 left and 0.1 down
    // Moves within a frame add up: 0.5 to 0.4 to 0.3 is 0.2 to the left, times ten is 2.0. The
    // opposite direction reads 0 rather than a negative value.
    EXPECT_NEAR(input->GetSlider("camleft"), 2.0f, 1e-5);
    EXPECT_NEAR(input->GetSlider("fdown"), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(input->GetSlider("camright"), 0.0f);
    // A state moved by an axis also reads as a pressed button.
    EXPECT_TRUE(input->GetButton("camleft"));
    EXPECT_FLOAT_EQ(input->GetMousePos().x, 0.3f);
    EXPECT_FLOAT_EQ(input->GetMousePos().y, 0.6f);

    input->Trigger(0.0);  // no movement, the key held
    // A held key adds 1.0 per frame, and the movement of the frame before is gone.
    EXPECT_FLOAT_EQ(input->GetSlider("camleft"), 1.0f);
    // The wheel isn't scaled by ten: two notches give 2.0. Turning it back shows up as a positive
    // value on the -z binding.
    EXPECT_FLOAT_EQ(input->GetSlider("camfar"), 2.0f);
    EXPECT_FLOAT_EQ(input->GetSlider("camnear"), 0.0f);

    input->Trigger(0.0);
    EXPECT_FLOAT_EQ(input->GetSlider("camfar"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetSlider("camnear"), 1.0f);
    // A name that was not mapped reads 0 instead of failing.
    EXPECT_FLOAT_EQ(input->GetSlider("nomapping"), 0.0f);
}

// A key held across a change of mapping reads held in the new mapping from
// the next trigger on, but does not read pressed again.
TEST_F(InputTest, NewMappingReplacesTheOldFromTheNextTrigger)
{
    nInputServer* input = NewServerWithFeed("0 key escape down\n");
    input->BeginMap();
    input->Map("keyb0:escape.pressed", "menu");
    input->EndMap();
    input->Trigger(0.0);
    ASSERT_TRUE(input->GetButton("menu"));

    input->BeginMap();
    input->Map("keyb0:escape.pressed", "back");
    input->Map("keyb0:escape.down", "quit");
    EXPECT_TRUE(input->GetButton("menu")) << "the old mapping holds until EndMap";
    input->EndMap();
    // EndMap drops the old states at once, while the new ones stay off until the next trigger.
    EXPECT_FALSE(input->GetButton("menu"));
    EXPECT_FALSE(input->GetButton("back")) << "a window opened by escape must not see it again";

    input->Trigger(0.0);
    EXPECT_FALSE(input->GetButton("menu"));
    // The key went down in frame 0 and the feed has no second press, so the pressed binding stays
    // off while the down binding sees the key still held.
    EXPECT_FALSE(input->GetButton("back"));
    EXPECT_TRUE(input->GetButton("quit"));
}

TEST_F(InputTest, TakenKeyboardLeavesOnlyFunctionKeys)
{
    nInputServer* input = NewServerWithFeed(
        "0 key w down\n"
        "0 key f2 down\n"
        "0 button btn0 down\n");
    input->BeginMap();
    input->Map("keyb0:w.down", "fwd");
    input->Map("keyb0:f2.down", "con");
    input->Map("relmouse0:btn0.down", "fire");
    input->EndMap();
    input->SetKeyboardTaken(true);
    input->Trigger(0.0);
    EXPECT_FALSE(input->GetButton("fwd"));
    // Function keys get through so that they still work while something else reads the typing;
    // mouse buttons aren't affected.
    EXPECT_TRUE(input->GetButton("con"));
    EXPECT_TRUE(input->GetButton("fire"));

    input->SetKeyboardTaken(false);
    input->Trigger(0.0);
    // The w key went down while the keyboard was taken. That it reads held now shows that key
    // state is tracked all the while and only kept from the mappings.
    EXPECT_TRUE(input->GetButton("fwd"));
}

TEST_F(InputTest, RawEventsLastUntilFlush)
{
    nInputServer* input = NewServerWithFeed(
        "0 key a down\n"
        "0 text a\n"
        "0 button btn1 down\n");
    input->Trigger(0.0);
    const std::vector<nInputEvent>& events = input->GetEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, nInputEvent::KeyDown);
    // Raw events keep the order of the feed and need no mapping.
    EXPECT_STREQ(input->GetKeyName(events[0].key), "a");
    EXPECT_EQ(events[1].type, nInputEvent::Char);
    EXPECT_EQ(events[1].text, "a");
    EXPECT_EQ(events[2].type, nInputEvent::ButtonDown);
    EXPECT_EQ(events[2].button, nInputEvent::Right);
    input->FlushEvents();
    EXPECT_TRUE(input->GetEvents().empty());
}

// The Lua input functions build their mappings through script commands.
TEST_F(InputTest, LuaBuildsMappingsThroughScriptCommands)
{
    nfilepackage();
    nluapackage();
    auto* lua = static_cast<nScriptServer*>(kernel->New("nluaserver", "/sys/servers/script"));
    // Created after the Lua server; the scripts look it up by path when they run.
    nInputServer* input = NewServerWithFeed("0 key f3 down\n");
    nString result;
    // The bad 'keyb0:f3.long' binding must not raise a Lua error, or endmap would not be reached
    // and 'dev' would stay unmapped.
    ASSERT_TRUE(lua->Run("local inp = lookup('/sys/servers/input')\n"
                         "inp:beginmap() inp:map('keyb0:f3.pressed', 'dev') inp:map('keyb0:f3.long', 'x') inp:endmap()",
                         result))
        << result.Get();
    input->Trigger(0.0);
    EXPECT_TRUE(input->GetButton("dev"));
    ASSERT_TRUE(lua->Run("local x, y = lookup('/sys/servers/input'):getmousepos()\n"
                         "return tostring(lookup('/sys/servers/input'):getbutton('dev')) .. ' ' .. x",
                         result));
    // No mouse event has come, so x is 0. The "true" shows that getbutton hands Lua a boolean and
    // not a number.
    EXPECT_STREQ(result.Get(), "true 0");
    EXPECT_NE(log.lines.find("nInputServer: bad binding 'keyb0:f3.long'"), std::string::npos);
}
