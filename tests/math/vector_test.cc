/*
 * Checks the scalar helpers and the vectors of two, three and four components on values that can
 * be worked out by hand. Results that floats hold exactly are compared with EXPECT_EQ, those that
 * round with a tolerance. Which operand types may be multiplied is settled at compile time.
 */
#include <cmath>

#include "math/vector.h"
#include "math_test_util.h"

namespace {

// True when a * b compiles; a missing operator makes it false instead of stopping the build.
template <typename A, typename B>
concept Multipliable = requires(A a, B b) { a * b; };

// A vector * vector overload would silently turn scaling typos into cross or dot products.
static_assert(!Multipliable<vector3, vector3>);
static_assert(Multipliable<vector3, float> && Multipliable<float, vector3>);

TEST(ScalarMath, AcosClampsDriftPastUnit) {
    // The literal rounds to the next float above 1, for which a plain acos returns NaN.
    EXPECT_FLOAT_EQ(n_acos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(n_acos(-1.0000001f), N_PI);
    EXPECT_NEAR(n_acos(0.0f), N_HALF_PI, 1e-6f);
}

TEST(ScalarMath, ClampSaturateAndAngleConversion) {
    EXPECT_EQ(n_clamp(5, 0, 3), 3);
    EXPECT_EQ(n_clamp(-1, 0, 3), 0);
    EXPECT_EQ(n_saturate(1.5f), 1.0f);
    EXPECT_EQ(n_saturate(-0.5f), 0.0f);
    EXPECT_NEAR(n_deg2rad(180.0f), N_PI, 1e-6f);
    EXPECT_NEAR(n_rad2deg(N_HALF_PI), 90.0f, 1e-4f);
    EXPECT_TRUE(n_fequal(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(n_fequal(1.0f, 1.2f, 0.1f));
}

TEST(Vector3, CrossIsRightHandedAndAnticommutative) {
    const vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(cross(x, y), z);
    EXPECT_EQ(cross(y, z), x);
    EXPECT_EQ(cross(z, x), y);
    // The product is (2.5, -14, 8.5), and its dot product with a is 2.5 - 28 + 25.5 = 0.
    const vector3 a(1, 2, 3), b(-4, 0.5f, 2);
    EXPECT_TRUE(Near(cross(a, b), -cross(b, a)));
    EXPECT_NEAR(dot(cross(a, b), a), 0.0f, 1e-5f);
    EXPECT_NEAR(dot(cross(a, b), b), 0.0f, 1e-5f);
}

TEST(Vector3, ArithmeticAndDot) {
    const vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, vector3(5, -3, 9));
    EXPECT_EQ(a - b, vector3(-3, 7, -3));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a * 2.0f, vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, vector3(2, -2.5f, 3));
    EXPECT_FLOAT_EQ(dot(a, b), 12.0f);
    EXPECT_FLOAT_EQ(a.dot(b), 12.0f);
    vector3 c = a;
    // Adds b, takes a away again and halves, leaving b / 2; numbers this small make each step
    // exact.
    c += b;
    c -= a;
    c *= 0.5f;
    EXPECT_EQ(c, vector3(2, -2.5f, 3));
    EXPECT_NE(c, a);
}

TEST(Vector3, NormLeavesZeroVectorUnchanged) {
    vector3 zero;
    // Dividing by a length of 0 would give NaN, which is unequal even to itself.
    zero.norm();
    EXPECT_EQ(zero, vector3());
    EXPECT_EQ(vector3().normalized(), vector3());
}

TEST(Vector3, NormalizesToUnitLengthKeepingDirection) {
    // The lengths run from about 0.002 to 1.7 million. The short vector has a squared length of
    // 5e-6 and must not be taken for zero.
    for (const vector3& v : {vector3(3, 0, 4), vector3(-1e-3f, 2e-3f, 0), vector3(1e6f, -1e6f, 1e6f)}) {
        const vector3 n = v.normalized();
        EXPECT_NEAR(n.len(), 1.0f, 1e-6f) << ::testing::PrintToString(v);
        // The tolerance grows with the length because float rounding is relative.
        EXPECT_TRUE(Near(n * v.len(), v, v.len() * 1e-6f));
    }
    EXPECT_FLOAT_EQ(vector3(3, 0, 4).len(), 5.0f);
    EXPECT_FLOAT_EQ(vector3(3, 0, 4).lensquared(), 25.0f);
}

TEST(Vector3, LerpAndIsEqual) {
    const vector3 a(0, 10, -2), b(4, 20, 2);
    EXPECT_EQ(lerp(a, b, 0.0f), a);
    EXPECT_EQ(lerp(a, b, 1.0f), b);
    // A quarter of the way: 0 + 1, 10 + 2.5 and -2 + 1.
    EXPECT_EQ(lerp(a, b, 0.25f), vector3(1, 12.5f, -1));
    EXPECT_TRUE(a.isequal(a + vector3(0.01f, -0.01f, 0), 0.02f));
    EXPECT_FALSE(a.isequal(a + vector3(0, 0, 0.03f), 0.02f));
}

TEST(Vector2And4, SameBehaviourAsVector3) {
    vector2 v2(3, 4);
    EXPECT_FLOAT_EQ(v2.len(), 5.0f);
    v2.norm();
    EXPECT_TRUE(v2.isequal(vector2(0.6f, 0.8f), 1e-6f));
    EXPECT_FLOAT_EQ(dot(vector2(1, 2), vector2(3, 4)), 11.0f);
    vector2 z2;
    z2.norm();
    EXPECT_EQ(z2, vector2());

    const vector4 v4(vector3(1, 2, 3), 4);
    EXPECT_EQ(v4, vector4(1, 2, 3, 4));
    EXPECT_EQ(v4.xyz(), vector3(1, 2, 3));
    // w counts as well: 1 + 4 + 9 + 16 = 30.
    EXPECT_FLOAT_EQ(dot(v4, v4), 30.0f);
    EXPECT_NEAR(v4.normalized().len(), 1.0f, 1e-6f);
    EXPECT_EQ(-v4 + v4 * 2.0f, v4);
    vector4 z4;
    z4.norm();
    EXPECT_EQ(z4, vector4());
}

}  // namespace
