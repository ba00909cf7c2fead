/*
 * Checks that strings and parameter values behave as independent values: a copy never shares text
 * or list elements with its source, a getter accepts its own kind only, and equality depends on
 * the kind.
 */
#include "ZRV_DT_Parameter.h"
#include "ZRV_DT_StringPair.h"
#include <gtest/gtest.h>

typedef ZRV_DT_Parameter P;

TEST(GameString, CopiesAreIndependentAndArraysKeepTheirTexts)
{
    ZRV_DT_String a("door");
    ZRV_DT_String b(a);
    b.Append("-left");
    EXPECT_STREQ(a.Get(), "door");
    EXPECT_STREQ(b.Get(), "door-left");

    nArray<ZRV_DT_StringPair> pairs;
    for (int i = 0; i < 50; i++)
        pairs.Append(ZRV_DT_StringPair(ZRV_DT_String(nString::Printf("save_%d", i)), ZRV_DT_String("text")));
    // The checks follow all fifty appends, so the first texts must have survived any growth of the
    // array.
    EXPECT_STREQ(pairs[0].first.Get(), "save_0");
    EXPECT_STREQ(pairs[49].first.Get(), "save_49");
    EXPECT_STREQ(pairs[49].second.Get(), "text");
}

TEST(ParameterValue, KindsAndTypedGetters)
{
    EXPECT_EQ(P().getType(), P::T_VOID);
    EXPECT_EQ(P(3).getInt(), 3);
    EXPECT_EQ(P(1.5f).getFloat(), 1.5f);
    EXPECT_TRUE(P(true).getBool());
    EXPECT_STREQ(P("box").getString().Get(), "box");
    EXPECT_EQ(P(vector3(1, 2, 3)).getVector3(), vector3(1, 2, 3));
    EXPECT_EQ(P(vector4(1, 2, 3, 4)).getVector4(), vector4(1, 2, 3, 4));
    EXPECT_EQ(P(P::List()).getType(), P::T_LIST);
    // Two pointers leave no room for a vector4 beside the type: on a 64-bit platform its four
    // floats alone fill the 16 bytes.
    EXPECT_EQ(sizeof(P), 2 * sizeof(void*));
}

TEST(ParameterValue, GettersNeverConvert)
{
    // A number of the wrong kind fails the assertion and ends the process, even where a conversion
    // would lose nothing.
    EXPECT_EXIT(P(1).getFloat(), ::testing::ExitedWithCode(1), "m_type==T_FLOAT");
    EXPECT_EXIT(P(1.0f).getInt(), ::testing::ExitedWithCode(1), "m_type==T_INT");
    EXPECT_EXIT(P("x").getList(), ::testing::ExitedWithCode(1), "m_type==T_LIST");
}

TEST(ParameterValue, ListCopiesAreDeep)
{
    P::List set;
    set.Append(P("lu"));
    set.Append(P(3));
    P::List list;
    list.Append(P(set));
    list.Append(P(1.5f));
    P source(list);

    P copy;
    copy = source;
    // The change is made in the inner list, so the source keeps its 2 elements only if nested
    // lists are copied too.
    copy.getList()[0].getList().Append(P(7));
    copy.getList()[0].getList()[0] = P("rb");
    EXPECT_EQ(source.getList()[0].getList().Size(), 2);
    EXPECT_STREQ(source.getList()[0].getList()[0].getString().Get(), "lu");
    EXPECT_EQ(copy.getList()[0].getList().Size(), 3);

    copy.clear();
    EXPECT_EQ(copy.getType(), P::T_VOID);
    // Clearing an empty value is allowed and leaves it T_VOID.
    copy.clear();
    EXPECT_EQ(copy.getType(), P::T_VOID);
}

TEST(ParameterValue, Equality)
{
    struct Case { P a, b; bool equal; };
    P::List ints1, ints2, strings1, strings2;
    ints1.Append(P(1));
    ints1.Append(P(2));
    ints2 = ints1;
    strings1.Append(P("a"));
    strings2.Append(P("a"));
    // Vectors compare with a tolerance, so a difference of 0.000005 is equal and 0.0001 is not.
    // Floats compare exactly, and an int never equals a float.
    const Case cases[] = {
        {P(vector3(1, 2, 3)), P(vector3(1.000005f, 2, 3)), true},
        {P(vector3(1, 2, 3)), P(vector3(1.0001f, 2, 3)), false},
        {P(vector4(1, 2, 3, 4)), P(vector4(1, 2, 3, 4.000005f)), true},
        {P(1.0f), P(1.0000001f), false},
        {P(1), P(1.0f), false},
        {P(""), P(""), true},
        {P("Box"), P("box"), false},
        {P(true), P(true), true},
        {P(), P(), true},
        {P(ints1), P(ints2), true},
        {P(strings1), P(strings2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal);
}
