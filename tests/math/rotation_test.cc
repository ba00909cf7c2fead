// Agreement between Euler angles, quaternions and rotation matrices.
#include <cmath>

#include "math/matrix44.h"
#include "math_test_util.h"

namespace {

// Angles are in radians about x, y and z. For the same e this and euler_quat must rotate alike,
// which AppliesXThenYThenZ checks.
matrix33 euler_matrix(const vector3& e) {
    matrix33 m;
    m.set_euler(e);
    return m;
}

quaternion euler_quat(const vector3& e) {
    quaternion q;
    q.set_euler(e);
    return q;
}

// The three axes pin down a linear map completely; the fourth vector mixes them.
const vector3 kProbes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2.0f, 1.5f}};

struct EulerCase {
    vector3 angles;
    bool unique;  // false at gimbal lock, where only the combined rotation is defined
};

const float kLock = N_HALF_PI;
// Near lock the matrix entries that tell x from z are scaled by cos y. That is 0.01 at a distance
// of 1e-2, still enough to recover both angles, but 0.001 at 1e-3, where rounding weighs ten times
// as much, so those rows are not marked unique.
const EulerCase kEulerCases[] = {
    {{0, 0, 0}, true},
    {{0.3f, -0.4f, 1.2f}, true},
    {{-2.5f, 1.0f, 3.0f}, true},
    {{3.1f, -1.5f, -3.1f}, true},
    {{0.4f, kLock - 1e-2f, -0.3f}, true},
    {{-0.7f, -kLock + 1e-2f, 2.0f}, true},
    {{0.4f, kLock - 1e-3f, -0.3f}, false},
    {{-0.7f, -kLock + 1e-4f, 2.0f}, false},
    {{1.0f, kLock, 0.5f}, false},
    {{0.2f, -kLock, -1.1f}, false},
    {{0, kLock, 0}, false},
};

TEST(Euler, AppliesXThenYThenZ) {
    for (const EulerCase& c : kEulerCases) {
        const vector3& e = c.angles;
        quaternion qx, qy, qz;
        qx.set_rotate_x(e.x);
        qy.set_rotate_y(e.y);
        qz.set_rotate_z(e.z);
        const matrix33 m = euler_matrix(e);
        const quaternion q = euler_quat(e);
        for (const vector3& v : kProbes) {
            // The innermost call is the first turn, so the expected order is spelled out without
            // relying on a product operator.
            const vector3 expected = qz.rotate(qy.rotate(qx.rotate(v)));
            EXPECT_TRUE(Near(m.transform(v), expected)) << ::testing::PrintToString(e);
            EXPECT_TRUE(Near(q.rotate(v), expected)) << ::testing::PrintToString(e);
        }
    }
}

TEST(Euler, MatrixRoundTripIncludingGimbalLock) {
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(::testing::PrintToString(c.angles));
        const matrix33 m = euler_matrix(c.angles);
        const vector3 back = m.get_euler();
        // Comparing matrices works at gimbal lock too, where other x and z values may come back
        // for the same rotation.
        EXPECT_TRUE(Near(euler_matrix(back), m, 1e-5f));
        EXPECT_LE(std::fabs(back.y), kLock + 1e-6f);
        // These rows have y inside a quarter turn and x and z inside a half turn, so one triple
        // fits and the angles can be compared directly.
        if (c.unique) {
            EXPECT_TRUE(Near(back, c.angles, 2e-4f));
        }
    }
}

TEST(Euler, QuaternionRoundTripThroughMatrix) {
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(::testing::PrintToString(c.angles));
        const quaternion q = euler_quat(c.angles);
        const vector3 back = matrix33(q).get_euler();
        // The recovered angles may build -q instead of q.
        EXPECT_TRUE(SameRotation(euler_quat(back), q, 1e-5f));
    }
}

TEST(Euler, IgnoresScaleInMatrix44) {
    const vector3 e(0.5f, -0.2f, 1.7f);
    matrix44 m;
    // Scaling before the rotation multiplies the rows of the rotation by 3, 0.5 and 2, so the row
    // lengths have to be divided out before angles are read. Uneven scaling after the rotation
    // would skew the axes instead.
    m.scale({3, 0.5f, 2});
    m *= matrix44(euler_matrix(e));
    m.translate({1, 2, 3});
    EXPECT_TRUE(Near(m.get_euler(), e, 1e-5f));
}

// Includes half turns, where the matrix trace is -1 and the other branches are taken.
const quaternion kQuats[] = {
    quaternion(),
    quaternion(1, 0, 0, 0),
    quaternion(0, 1, 0, 0),
    quaternion(0, 0, 1, 0),
    quaternion(1, 1, 1, 0).normalized(),
    quaternion(0.1f, -0.7f, 0.2f, -0.3f).normalized(),
    quaternion(0.5f, 0.5f, -0.5f, 0.5f),
    quaternion(0.02f, 0.9f, -0.1f, 0.05f).normalized(),
    quaternion(-0.8f, 0.05f, 0.1f, 0.2f).normalized(),
    quaternion(0.05f, 0.1f, 0.95f, 0.01f).normalized(),
    quaternion(1e-3f, 0, 1, 1e-3f).normalized(),  // needs the z branch for precision
};

TEST(QuaternionMatrix, MatrixRotatesLikeQuaternion) {
    for (const quaternion& q : kQuats) {
        const matrix33 m3(q);
        const matrix44 m4(q);
        for (const vector3& v : kProbes) {
            EXPECT_TRUE(Near(m3.transform(v), q.rotate(v))) << ::testing::PrintToString(q);
            EXPECT_TRUE(Near(m4.transform_coord(v), q.rotate(v))) << ::testing::PrintToString(q);
        }
    }
}

// Rotation matrix entries are sums of products of two quaternion components, so q and -q give the
// same matrix and the sign can't be recovered.
TEST(QuaternionMatrix, RoundTripUpToSign) {
    for (const quaternion& q : kQuats) {
        EXPECT_TRUE(SameRotation(matrix33(q).get_quaternion(), q, 1e-5f));
        EXPECT_TRUE(SameRotation(matrix44(q).get_quaternion(), q, 1e-5f));
    }
}

TEST(QuaternionMatrix, ProductOrderMatchesMatrixOrder) {
    // These two turn about different axes and do not commute, so a swapped order shows up.
    const quaternion a = kQuats[5], b = kQuats[7];
    // Quaternions compose right to left, row-vector matrices left to right.
    EXPECT_TRUE(Near(matrix33(a * b), matrix33(b) * matrix33(a)));
}

class Decompose : public ::testing::Test {
protected:
    // The order is scale, rotate, translate. With the translation last, t is neither scaled nor
    // turned, which is why get_translation can be compared exactly.
    static matrix44 build(const vector3& s, const quaternion& q, const vector3& t) {
        matrix44 m;
        m.scale(s);
        m *= matrix44(q);
        m.translate(t);
        return m;
    }
    const quaternion q = kQuats[5];
    const vector3 t{4, -5, 6};
};

TEST_F(Decompose, RecoversScaleRotationAndTranslation) {
    const vector3 s(2, 0.5f, 3);
    const matrix44 m = build(s, q, t);
    EXPECT_TRUE(Near(m.get_scale(), s, 1e-5f));
    EXPECT_TRUE(SameRotation(m.get_quaternion(), q, 1e-5f));
    EXPECT_EQ(m.get_translation(), t);
}

TEST_F(Decompose, MirroredMatrixRebuildsFromParts) {
    const matrix44 m = build({1, -2, 0.5f}, q, t);
    const vector3 s = m.get_scale();
    // One negative factor makes the determinant negative, but the matrix can't tell which axis
    // carried it: mirroring y equals mirroring x plus a half turn about z. So the test checks the
    // sign of the product and the rebuilt matrix, not s itself.
    EXPECT_LT(s.x * s.y * s.z, 0.0f);
    EXPECT_TRUE(Near(build(s, m.get_quaternion(), m.get_translation()), m, 1e-5f));
}

}  // namespace
