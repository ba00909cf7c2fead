#include "anim/nanimfileparser.h"
#include "math_test_util.h"
#include <cmath>

namespace {

// Bone 0 moves and turns about z by 90 degrees per key; bone 1 holds still.
const char* const ClipText = R"(nanim 1
group move keys 3 keytime 0.5 loop repeat
t 0 0 0   2 0 0   2 4 0
r 0 0 0 1   0 0 0.707106781 0.707106781   0 0 1 0
s 1 1 1
t 5 6 7
r 0 0 0 1
s 2 2 2
)";

nAnimGroup ParseClip(const char* loop)
{
    std::string text = ClipText;
    if (std::string(loop) != "repeat")
        text.replace(text.find("repeat"), 6, loop);
    nArray<nAnimGroup> groups;
    nString error;
    EXPECT_TRUE(nAnimFileParser::Parse(text, "move.anim", groups, error)) << error.Get();
    return groups[0];
}

vector4 SampleCurve(const nAnimGroup& group, float time, int curve)
{
    vector4 out[6];
    group.Sample(time, curve, 1, out);
    return out[curve];
}

}  // namespace

TEST(AnimSampleTest, AtKeysGivesTheKeys)
{
    const nAnimGroup group = ParseClip("repeat");
    EXPECT_FLOAT_EQ(group.GetDuration(), 1.5f);
    EXPECT_TRUE(Near(SampleCurve(group, 0.0f, 0), vector4(0, 0, 0, 0)));
    EXPECT_TRUE(Near(SampleCurve(group, 0.5f, 0), vector4(2, 0, 0, 0)));
    EXPECT_TRUE(Near(SampleCurve(group, 1.0f, 0), vector4(2, 4, 0, 0)));
    EXPECT_TRUE(Near(SampleCurve(group, 1.0f, 1), vector4(0, 0, 1, 0)));
    // A one-key curve holds its value throughout.
    EXPECT_TRUE(Near(SampleCurve(group, 0.8f, 3), vector4(5, 6, 7, 0)));
}

TEST(AnimSampleTest, BetweenKeysLerpsAndSlerps)
{
    const nAnimGroup group = ParseClip("repeat");
    EXPECT_TRUE(Near(SampleCurve(group, 0.25f, 0), vector4(1, 0, 0, 0)));
    // A quarter of the way from identity to 90 degrees about z is 22.5
    // degrees: (0, 0, sin 11.25, cos 11.25). Normalised linear blending
    // would give (0, 0, 0.18737, 0.98229) instead.
    EXPECT_TRUE(Near(SampleCurve(group, 0.125f, 1), vector4(0, 0, 0.195090322f, 0.98078528f), 1.0e-5f));
    // Halfway between 90 and 180 degrees: 135 degrees.
    EXPECT_TRUE(Near(SampleCurve(group, 0.75f, 1), vector4(0, 0, 0.923879533f, 0.382683432f), 1.0e-5f));
}

TEST(AnimSampleTest, RepeatWrapsAndClampHolds)
{
    struct Case { const char* loop; float time; vector4 translation; };
    const Case cases[] = {
        // repeat: the last key blends back into the first over the last key time
        {"repeat", 1.25f, {1, 2, 0, 0}},
        {"repeat", 1.5f, {0, 0, 0, 0}},
        {"repeat", 1.75f, {1, 0, 0, 0}},
        {"repeat", -0.25f, {1, 2, 0, 0}},
        {"repeat", 4.75f, {1, 0, 0, 0}},
        // clamp: the last key from 1.0 on, the first before 0
        {"clamp", 1.25f, {2, 4, 0, 0}},
        {"clamp", 9.0f, {2, 4, 0, 0}},
        {"clamp", -1.0f, {0, 0, 0, 0}},
        {"clamp", 0.75f, {2, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const nAnimGroup group = ParseClip(c.loop);
        EXPECT_TRUE(Near(SampleCurve(group, c.time, 0), c.translation)) << c.loop << " at " << c.time;
    }
    EXPECT_TRUE(Near(SampleCurve(ParseClip("clamp"), 1.4f, 1), vector4(0, 0, 1, 0)));
}

TEST(AnimSampleTest, WritesOnlyTheRequestedCurves)
{
    const nAnimGroup group = ParseClip("repeat");
    const vector4 untouched(-9, -9, -9, -9);
    vector4 out[6] = {untouched, untouched, untouched, untouched, untouched, untouched};
    group.Sample(0.5f, 3, 3, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i], untouched) << i;
    EXPECT_TRUE(Near(out[3], vector4(5, 6, 7, 0)));
    EXPECT_TRUE(Near(out[4], vector4(0, 0, 0, 1)));
    EXPECT_TRUE(Near(out[5], vector4(2, 2, 2, 0)));
    EXPECT_EXIT(group.Sample(0.0f, 4, 3, out), ::testing::ExitedWithCode(1), "ASSERTION");
}
