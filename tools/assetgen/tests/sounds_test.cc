/*
 * Checks generated sounds sample by sample, without writing files. The one-shot sounds share one
 * parameterized test for quiet ends and a peak that is audible yet within full scale. The looping
 * hum is checked for a join between its last and first sample that is no rougher than the steps
 * inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assetgen/sounds.h"
#include "assetgen/synth.h"

namespace {

float Peak(const std::vector<float>& s)
{
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

struct OneShot
{
    const char* name;
    std::vector<float> (*make)();
};

class OneShotTest : public testing::TestWithParam<OneShot> {};

// A sound that starts or stops on a step clicks.
TEST_P(OneShotTest, StartsAndEndsSilentWithoutClipping)
{
    const std::vector<float> s = GetParam().make();
    // Stops here on an empty result, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_GT(s.size(), 100u);
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    EXPECT_GT(Peak(s), 0.2f);
    EXPECT_LE(Peak(s), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, OneShotTest,
                         testing::Values(OneShot{"Beep", sounds::Beep}, OneShot{"Knock", sounds::Knock},
                                         OneShot{"Clink", sounds::Clink}, OneShot{"MenuOver", sounds::MenuOver},
                                         OneShot{"MenuClick", sounds::MenuClick}, OneShot{"SellDrag", sounds::SellDrag},
                                         OneShot{"SellDone", sounds::SellDone}, OneShot{"SellCancel", sounds::SellCancel},
                                         OneShot{"CloakOn", sounds::CloakOn}, OneShot{"ShieldOff", sounds::ShieldOff},
                                         OneShot{"StopTime", sounds::StopTime}),
                         [](const testing::TestParamInfo<OneShot>& info) { return info.param.name; });

TEST(Hum, LoopEndsMeetWithoutAStep)
{
    const std::vector<float> s = sounds::Hum();
    ASSERT_EQ(s.size(), static_cast<size_t>(synth::Frames(4.0)));
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // A repeating loop goes from back() straight to front(), so this jump must not exceed a step
    // the waveform already makes elsewhere.
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LT(seam, 0.02f);
    EXPECT_LE(seam, largestStep);
    EXPECT_GT(Peak(s), 0.2f);
}

}
