/*
 * Checks the text form of animation clips entirely in memory, without a file server or kernel. A
 * good text is parsed and compared value by value, then written out, parsed again and compared
 * with the first result. A table of bad texts has to fail with a message that gives the file name
 * handed to the parser and the line at fault.
 */
#include "anim/nanimfileparser.h"
#include "anim/nanimfilewriter.h"
#include <gtest/gtest.h>

namespace {

// Both groups have three curves, so they describe a single bone. How many numbers a curve line
// holds decides its keys: in the two-key group the translation has three numbers and is constant,
// while the rotation has eight, which makes two keys of four.
const char* const TwoGroups = R"(# a comment line
nanim 1

group idle keys 2 keytime 0.25 loop repeat   # trailing comment
t 0 1 0
r 0 0 0 1   0 0.5 0 0.5
s 1 1 1  1.5 1.5 1.5
group die keys 1 keytime 0.1 loop clamp
t 0 0 0
r 0 0 0 2
s 1 1 1
)";

}  // namespace

TEST(AnimParserTest, ReadsGroupsCurvesAndKeys)
{
    nArray<nAnimGroup> groups;
    nString error;
    ASSERT_TRUE(nAnimFileParser::Parse(TwoGroups, "two.anim", groups, error)) << error.Get();
    ASSERT_EQ(groups.Size(), 2);
    const nAnimGroup& idle = groups[0];
    EXPECT_STREQ(idle.GetName(), "idle");
    EXPECT_EQ(idle.GetNumKeys(), 2);
    EXPECT_FLOAT_EQ(idle.GetKeyTime(), 0.25f);
    EXPECT_EQ(idle.GetLoopType(), nAnimGroup::Repeat);
    ASSERT_EQ(idle.GetNumCurves(), 3);
    EXPECT_TRUE(idle.GetCurveAt(0).IsConstant());
    EXPECT_EQ(idle.GetCurveAt(1).GetKind(), nAnimCurve::Rotation);
    ASSERT_EQ(idle.GetCurveAt(1).GetNumKeys(), 2);
    // Rotation keys are normalised on reading.
    EXPECT_NEAR(idle.GetCurveAt(1).GetKeyAt(1).y, 0.70710678f, 1.0e-6f);
    // A scale key has three numbers; the fourth component of the vector is filled with 0.
    EXPECT_EQ(idle.GetCurveAt(2).GetKeyAt(1), vector4(1.5f, 1.5f, 1.5f, 0.0f));
    EXPECT_EQ(groups[1].GetLoopType(), nAnimGroup::Clamp);
    // The text gives 0 0 0 2, which has length 2 and becomes 0 0 0 1.
    EXPECT_EQ(groups[1].GetCurveAt(1).GetKeyAt(0), vector4(0, 0, 0, 1));
}

TEST(AnimParserTest, WriterOutputReadsBackToTheSameValues)
{
    nArray<nAnimGroup> groups;
    nString error;
    ASSERT_TRUE(nAnimFileParser::Parse(TwoGroups, "two.anim", groups, error));
    const std::string written = nAnimFileWriter::Write(groups);
    nArray<nAnimGroup> again;
    ASSERT_TRUE(nAnimFileParser::Parse(written, "written.anim", again, error)) << error.Get();
    // The first text can't be compared with TwoGroups, which has comments and a rotation of length
    // 2, so the writer's output is compared with its own second pass.
    EXPECT_EQ(nAnimFileWriter::Write(again), written);
    ASSERT_EQ(again.Size(), 2);
    // This is an exact comparison: 0.7071 must survive both the printed digits and being
    // normalised a second time.
    EXPECT_EQ(again[0].GetCurveAt(1).GetKeyAt(1), groups[0].GetCurveAt(1).GetKeyAt(1));
    EXPECT_EQ(again[1].GetLoopType(), nAnimGroup::Clamp);
}

TEST(AnimParserTest, ErrorsNameTheFileAndLine)
{
    const std::string head = "nanim 1\ngroup g keys 2 keytime 0.5 loop repeat\n";
    const std::string bone = "t 0 0 0\nr 0 0 0 1\ns 1 1 1\n";
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        {"", "bad.anim:1: expected the header 'nanim 1'"},
        {"# only a comment\ngroup g keys 1 keytime 1 loop repeat\n", "bad.anim:2: expected the header 'nanim 1'"},
        {"nanim 2\n", "bad.anim:1: unknown version '2'"},
        {"nanim 1\n", "bad.anim:1: no group"},
        {"nanim 1\nt 0 0 0\n", "bad.anim:2: curve before the first group"},
        {"nanim 1\nbones 3\n", "bad.anim:2: unknown keyword 'bones'"},
        {"nanim 1\ngroup g keys 0 keytime 0.5 loop repeat\n", "bad.anim:2: key count '0'"},
        {"nanim 1\ngroup g keys 2.5 keytime 0.5 loop repeat\n", "bad.anim:2: key count '2.5'"},
        {"nanim 1\ngroup g keys 2 keytime -1 loop repeat\n", "bad.anim:2: key time '-1'"},
        {"nanim 1\ngroup g keys 2 keytime 0.5 loop forever\n", "bad.anim:2: loop type 'forever'"},
        {"nanim 1\ngroup g 2 0.5 repeat\n", "bad.anim:2: expected 'group <name> keys"},
        {head + bone + "r 0 0 0 1\n", "bad.anim:6: curve 3 of group 'g' is the translation of bone 1: expected 't', found 'r'"},
        {head + "t 0 0 0 1 1\n", "bad.anim:3: expected 3 numbers (one key) or 6 (2 keys), found 5"},
        {head + "t 0 0 x\n", "bad.anim:3: 'x' is not a number"},
        {head + "t 0 0 nan\n", "bad.anim:3: 'nan' is not a number"},
        {head + "t 0 0 0\nr 0 0 0 1  0 0 0 0\n", "bad.anim:4: rotation key 1 has no length"},
        {head + bone + "t 0 0 0\n", "bad.anim:2: group 'g' has 4 curves; each bone needs three (t, r, s)"},
        {head + "group h keys 1 keytime 1 loop clamp\n" + bone, "bad.anim:2: group 'g' has 0 curves"},
    };
    for (const Case& c : cases) {
        nArray<nAnimGroup> groups;
        nString error;
        EXPECT_FALSE(nAnimFileParser::Parse(c.text, "bad.anim", groups, error)) << c.text;
        // The table may hold just a part of the message, so it is searched for and not compared
        // whole.
        EXPECT_NE(error.Std().find(c.error), std::string::npos) << "got: " << error.Get();
        EXPECT_TRUE(groups.Empty());
    }
}
