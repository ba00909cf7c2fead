/*
 * Checks how a text such as "keyb0:w.down" is parsed into a control, a code and an event, and how
 * key words turn into key codes and back. A table drives the parser test: accepted texts are
 * compared field by field, refused ones are checked for the refusal alone. The last test goes
 * through an input server, where a refused text must leave its state unmapped without spoiling the
 * mapping around it.
 */
#include "input/ninputbinding.h"
#include "input/nkeynames.h"
#include "input_fixture.h"

namespace {

// One text and what parsing it must give. When valid is false the fields after it are fillers that
// no check reads.
struct BindingCase
{
    const char* text;
    bool valid;
    nInputBinding::Control control;
    const char* key;  // key word, or null for mouse controls
    int code;         // button or axis when key is null
    nInputBinding::Event event;
};

// Keys and buttons need an event after the dot. An axis takes none and reports Down, so
// "relmouse0:-x" is accepted while "relmouse0:-x.down" is refused.
const BindingCase bindingCases[] = {
    {"keyb0:w.down", true, nInputBinding::Key, "w", 0, nInputBinding::Down},
    {"keyb0:escape.pressed", true, nInputBinding::Key, "escape", 0, nInputBinding::Pressed},
    {"keyb0:f3.up", true, nInputBinding::Key, "f3", 0, nInputBinding::Released},
    {"keyb0:period.pressed", true, nInputBinding::Key, "period", 0, nInputBinding::Pressed},
    {"keyb0:kp8.down", true, nInputBinding::Key, "kp8", 0, nInputBinding::Down},
    {"relmouse0:btn0.down", true, nInputBinding::Button, nullptr, 0, nInputBinding::Down},
    {"relmouse0:btn1.pressed", true, nInputBinding::Button, nullptr, 1, nInputBinding::Pressed},
    {"relmouse0:btn2.up", true, nInputBinding::Button, nullptr, 2, nInputBinding::Released},
    {"relmouse0:-x", true, nInputBinding::Axis, nullptr, nInputBinding::NegX, nInputBinding::Down},
    {"relmouse0:+y", true, nInputBinding::Axis, nullptr, nInputBinding::PosY, nInputBinding::Down},
    {"relmouse0:+z", true, nInputBinding::Axis, nullptr, nInputBinding::PosZ, nInputBinding::Down},
    // unknown device, key, button, axis or event; words are lower case
    {"joy0:btn0.down", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:W.down", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:nokey.down", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:w.long", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:w.double", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:w", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"keyb0:w.", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"relmouse0:btn3.down", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"relmouse0:btn0", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"relmouse0:x", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"relmouse0:-x.down", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
    {"", false, nInputBinding::Key, nullptr, 0, nInputBinding::Down},
};

}  // namespace

TEST(InputBinding, ParsesTheBindingTexts)
{
    for (const BindingCase& c : bindingCases) {
        SCOPED_TRACE(c.text);
        nInputBinding binding;
        // A mismatch here ends the whole test, since the getters say nothing useful after a wrong
        // parse result; the trace names the row.
        ASSERT_EQ(binding.Parse(c.text), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(binding.GetControl(), c.control);
        // "keyb0:f3.up" is compared with the code looked up for "f3", "relmouse0:btn2.up" with the
        // plain 2 from the table.
        EXPECT_EQ(binding.GetCode(), c.key ? nKeyNames::GetKey(c.key) : c.code);
        EXPECT_EQ(binding.GetEvent(), c.event);
    }
}

TEST(InputBinding, KeyWordsRoundTrip)
{
    for (const char* word : {"a", "z", "0", "9", "space", "return", "escape", "lshift", "f12", "kpenter"}) {
        int key = nKeyNames::GetKey(word);
        ASSERT_GE(key, 0) << word;
        EXPECT_STREQ(nKeyNames::GetName(key), word);
    }
    // Lookup is case-sensitive and answers -1 for an unknown word. In the other direction a code
    // without a name gives null, so callers must test the result before using it as a string.
    EXPECT_EQ(nKeyNames::GetKey("Space"), -1);
    EXPECT_EQ(nKeyNames::GetName(0), nullptr);
}

TEST_F(InputTest, BadBindingIsLoggedAndMapsNothing)
{
    nInputServer* input = NewServerWithFeed("0 key w down\n");
    input->BeginMap();
    // The refusal comes back as false, and the mapping stays open for the next call.
    EXPECT_FALSE(input->Map("keyb0:w.hold", "fwd"));
    EXPECT_TRUE(input->Map("keyb0:w.down", "walk"));
    input->EndMap();
    EXPECT_NE(log.lines.find("nInputServer: bad binding 'keyb0:w.hold'\n"), std::string::npos);

    input->Trigger(0.0);
    // The w key is down in this frame, as "walk" shows, so "fwd" reads false because nothing is
    // mapped to it.
    EXPECT_FALSE(input->GetButton("fwd"));
    EXPECT_TRUE(input->GetButton("walk"));
}
