/*
 * Checks quaternion products, rotation, slerp and construction from two vectors against results
 * worked out by hand. Inputs are mostly built with axis_angle, then judged by where they send a
 * vector or by the angle that rotation_angle reads back from w. Where a result may come out as q
 * or -q, which rotate alike, SameRotation compares; elsewhere Near also holds the signs to
 * account.
 */
#include <cmath>

#include "math/quaternion.h"
#include "math_test_util.h"

namespace {

quaternion axis_angle(const vector3& axis, float angle) {
    quaternion q;
    q.set_rotate_axis_angle(axis, angle);
    return q;
}

// The absolute value gives q and -q the same angle, from 0 to pi. A 270 degree turn has w = cos
// 135 = -0.707, and 2 * acos(0.707) reports it as 90 degrees.
float rotation_angle(const quaternion& q) { return 2.0f * n_acos(std::fabs(q.w)); }

TEST(Quaternion, HamiltonProductOfBasisUnits) {
    // The constructor takes x, y, z, w with the real part last, so i * i = -1 is written (0, 0, 0,
    // -1).
    const quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    EXPECT_TRUE(Near(i * j, k));
    EXPECT_TRUE(Near(j * k, i));
    EXPECT_TRUE(Near(k * i, j));
    EXPECT_TRUE(Near(j * i, quaternion(0, 0, -1, 0)));
    EXPECT_TRUE(Near(i * i, quaternion(0, 0, 0, -1)));
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const quaternion a = axis_angle({0, 0, 1}, N_HALF_PI);
    const quaternion b = axis_angle({1, 0, 0}, N_HALF_PI);
    const vector3 v(0, 1, 0);
    // b takes y to z and a leaves z alone; in the other order a takes y to -x first.
    EXPECT_TRUE(Near((a * b).rotate(v), vector3(0, 0, 1)));
    EXPECT_TRUE(Near((b * a).rotate(v), vector3(-1, 0, 0)));
    // A vector without zero components, so a wrong sign on one axis can't hide.
    const vector3 w(0.3f, -1.2f, 2.0f);
    EXPECT_TRUE(Near((a * b).rotate(w), a.rotate(b.rotate(w))));
}

// axis is 0, 1 or 2 for x, y or z and also indexes axes in the test; out is where a quarter turn
// takes in.
struct AxisCase {
    int axis;
    vector3 in, out;
};

TEST(Quaternion, QuarterTurnsAreRightHanded) {
    const AxisCase cases[] = {
        {0, {0, 1, 0}, {0, 0, 1}}, {0, {0, 0, 1}, {0, -1, 0}},
        {1, {0, 0, 1}, {1, 0, 0}}, {1, {1, 0, 0}, {0, 0, -1}},
        {2, {1, 0, 0}, {0, 1, 0}}, {2, {0, 1, 0}, {-1, 0, 0}},
    };
    const vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const AxisCase& c : cases) {
        quaternion q;
        if (c.axis == 0) q.set_rotate_x(N_HALF_PI);
        if (c.axis == 1) q.set_rotate_y(N_HALF_PI);
        if (c.axis == 2) q.set_rotate_z(N_HALF_PI);
        EXPECT_TRUE(Near(q.rotate(c.in), c.out)) << "axis " << c.axis;
        // Axis-angle with an unnormalised axis must agree.
        EXPECT_TRUE(Near(axis_angle(axes[c.axis] * 5.0f, N_HALF_PI), q)) << "axis " << c.axis;
    }
}

TEST(Quaternion, ConjugateUndoesRotationAndKeepsLengths) {
    const quaternion q = axis_angle({1, 2, -0.5f}, 1.3f);
    const vector3 v(2, -3, 0.5f);
    const vector3 r = q.rotate(v);
    EXPECT_NEAR(r.len(), v.len(), 1e-5f);
    EXPECT_TRUE(Near(q.conjugated().rotate(r), v));
    // Gives the identity only if q has unit length, so this also shows that the axis (1, 2, -0.5),
    // of length 2.29, was normalised.
    EXPECT_TRUE((q * q.conjugated()).isidentity());
    quaternion c = q;
    c.conjugate();
    EXPECT_TRUE(Near(c, q.conjugated(), 0.0f));
}

TEST(Quaternion, NormalizeAndDegenerateAxis) {
    quaternion q(1, 2, 3, 4);
    q.normalize();
    EXPECT_NEAR(q.magnitude(), 1.0f, 1e-6f);
    // A zero axis has no direction, and dividing by its length would fill the quaternion with NaN.
    EXPECT_TRUE(axis_angle({0, 0, 0}, 1.0f).isidentity());
}

TEST(Quaternion, IsIdentityUsesPerComponentTolerance) {
    EXPECT_TRUE(quaternion().isidentity());
    // The limit lies between 5e-6 and 2e-5: three components off by 5e-6 together pass, one off by
    // 2e-5 fails.
    EXPECT_TRUE(quaternion(5e-6f, -5e-6f, 0, 1 - 5e-6f).isidentity());
    EXPECT_FALSE(quaternion(2e-5f, 0, 0, 1).isidentity());
    EXPECT_FALSE(quaternion(0, 0, 0, 1 - 2e-5f).isidentity());
}

// The two axes differ, and the dot product is about 0.81. Being positive, it calls for no sign
// flip, so Near can compare the result at t = 1 with q1 itself.
class Slerp : public ::testing::Test {
protected:
    quaternion q0 = axis_angle({0, 1, 0}, 0.2f);
    quaternion q1 = axis_angle({1, 1, 0}, 1.4f);
};

TEST_F(Slerp, HitsEndpoints) {
    EXPECT_TRUE(Near(slerp(q0, q1, 0.0f), q0));
    EXPECT_TRUE(Near(slerp(q0, q1, 1.0f), q1));
}

TEST_F(Slerp, MovesAtConstantAngularRate) {
    // q1 * conjugate(q0) is the turn leading from q0 to q1, about 1.27 radians, so t = 0.25 must
    // have covered about 0.32. A normalised linear blend would keep unit length but miss this by
    // about 0.008.
    const float total = rotation_angle(q1 * q0.conjugated());
    for (float t : {0.25f, 0.5f, 0.8f}) {
        const quaternion q = slerp(q0, q1, t);
        EXPECT_NEAR(q.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(rotation_angle(q * q0.conjugated()), t * total, 1e-4f) << t;
    }
}

TEST_F(Slerp, TakesShorterArcWhenSignsDisagree) {
    const quaternion neg(-q1.x, -q1.y, -q1.z, -q1.w);
    EXPECT_TRUE(SameRotation(slerp(q0, neg, 0.5f), slerp(q0, q1, 0.5f)));

    // 270 degrees about z is -90 the short way, so halfway is -45.
    const quaternion far = axis_angle({0, 0, 1}, 1.5f * N_PI);
    // Here w is cos 135 = -0.707. Without a negative dot product the next check would not reach
    // the sign flip.
    ASSERT_LT(quaternion().dot(far), 0.0f);
    EXPECT_TRUE(SameRotation(slerp(quaternion(), far, 0.5f), axis_angle({0, 0, 1}, -0.25f * N_PI)));
}

TEST_F(Slerp, NearlyEqualInputsStayUnitAndBetween) {
    const quaternion a = axis_angle({0, 0, 1}, 0.30f);
    const quaternion b = axis_angle({0, 0, 1}, 0.32f);
    const quaternion q = slerp(a, b, 0.5f);
    EXPECT_NEAR(q.magnitude(), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(q, axis_angle({0, 0, 1}, 0.31f), 1e-5f));
    // With equal inputs the angle between them is 0, and a formula that divides by its sine would
    // give NaN.
    EXPECT_TRUE(Near(slerp(a, a, 0.7f), a, 1e-6f));
}

TEST(QuaternionFromVectors, MapsDirectionAlongShortestArc) {
    struct Case {
        vector3 a, b;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{3, 0, 0}, {0, 0, -0.5f}},        // lengths must not matter
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{1, 0, 0}, {1, 0, 0}},            // parallel
        {{0, 2, 0}, {0, 7, 0}},            // parallel, different lengths
        {{1, 0, 0}, {-1, 0, 0}},           // anti-parallel along the fallback axis
        {{0, 1, 0}, {0, -1, 0}},
        {{0, 0, 1}, {0, 0, -4}},
        {{1, 1, 1}, {-1, -1, -1}},
        {{1, 0, 0}, {-1, 1e-4f, 0}},       // almost anti-parallel
    };
    for (const Case& c : cases) {
        const quaternion q = quaternion::fromVectors(c.a, c.b);
        const vector3 na = c.a.normalized(), nb = c.b.normalized();
        SCOPED_TRACE(::testing::PrintToString(c.a) + " -> " + ::testing::PrintToString(c.b));
        EXPECT_NEAR(q.magnitude(), 1.0f, 1e-5f);
        // A turn of exactly 180 degrees for the last row lands 1e-4 away from b, which this
        // tolerance still accepts.
        EXPECT_TRUE(Near(q.rotate(na), nb, 2e-4f));
        // Shortest arc: turns by exactly the angle between the vectors, about an axis normal to a.
        EXPECT_NEAR(rotation_angle(q), n_acos(dot(na, nb)), 2e-3f);
        EXPECT_NEAR(dot(vector3(q.x, q.y, q.z), na), 0.0f, 1e-4f);
    }
}

TEST(QuaternionFromVectors, ZeroInputGivesIdentity) {
    EXPECT_TRUE(quaternion::fromVectors({0, 0, 0}, {1, 0, 0}).isidentity());
    EXPECT_TRUE(quaternion::fromVectors({1, 0, 0}, {0, 0, 0}).isidentity());
}

}  // namespace
