/*
 * Checks that transform44 joins scale, rotation and position into one matrix, renews that matrix
 * after a setter, and splits a given matrix back into parts. The rotation is held as Euler angles
 * or as a quaternion, and the setter called last decides which. Transform44Cache reads the matrix
 * before a test changes anything, so a stale one would show in origin and unit_x.
 */
#include "math/transform44.h"
#include "math_test_util.h"

namespace {

TEST(Transform44, DefaultIsIdentity) {
    const transform44 t;
    EXPECT_TRUE(Near(t.getmatrix(), matrix44(), 0.0f));
    EXPECT_EQ(t.getscale(), vector3(1, 1, 1));
}

TEST(Transform44, MatrixIsScaleThenRotationThenTranslation) {
    transform44 t;
    t.setscale({2, 1, 1});
    t.seteuler({0, 0, N_HALF_PI});
    t.setposition({0, 0, 5});
    // (1,0,0) -> scaled (2,0,0) -> turned (0,2,0) -> moved (0,2,5).
    EXPECT_TRUE(Near(t.getmatrix().transform_coord({1, 0, 0}), vector3(0, 2, 5)));
}

class Transform44Cache : public ::testing::Test {
protected:
    void SetUp() override {
        t.setposition({1, 2, 3});
        t.getmatrix();  // fill the cache before each change
    }
    // origin shows the translation; unit_x uses transform_norm, which leaves translation out, and
    // so shows scale and rotation.
    vector3 origin() const { return t.getmatrix().transform_coord({0, 0, 0}); }
    vector3 unit_x() const { return t.getmatrix().transform_norm({1, 0, 0}); }
    transform44 t;
};

TEST_F(Transform44Cache, RebuildsAfterEverySetter) {
    t.setposition({4, 5, 6});
    EXPECT_TRUE(Near(origin(), vector3(4, 5, 6)));
    t.setscale({3, 3, 3});
    EXPECT_TRUE(Near(unit_x(), vector3(3, 0, 0)));
    // Earlier settings stay in force: (1,0,0) is scaled to (3,0,0), then turned about y to
    // (0,0,-3).
    t.seteuler({0, N_HALF_PI, 0});
    EXPECT_TRUE(Near(unit_x(), vector3(0, 0, -3)));
    quaternion q;
    q.set_rotate_z(N_HALF_PI);
    t.setquaternion(q);
    EXPECT_TRUE(Near(unit_x(), vector3(0, 3, 0)));
    t.setmatrix(matrix44());
    EXPECT_TRUE(Near(t.getmatrix(), matrix44()));
}

TEST_F(Transform44Cache, LastRotationSetterChoosesMode) {
    quaternion q;
    q.set_rotate_z(N_HALF_PI);
    t.setquaternion(q);
    EXPECT_FALSE(t.iseulermode());
    t.seteuler({0, 0, 0});
    EXPECT_TRUE(t.iseulermode());
    // If the earlier quaternion were still active, this would be (0,1,0).
    EXPECT_TRUE(Near(unit_x(), vector3(1, 0, 0)));
    // Both getters describe the active rotation whichever mode holds it.
    EXPECT_TRUE(t.getquaternion().isidentity());
    t.setquaternion(q);
    EXPECT_TRUE(Near(t.geteuler(), vector3(0, 0, N_HALF_PI)));
}

TEST(Transform44, SetMatrixDecomposesIntoParts) {
    transform44 src;
    src.setscale({2, 0.5f, 1.5f});
    src.seteuler({0.3f, -0.6f, 1.1f});
    src.setposition({-3, 4, 10});

    transform44 dst;
    dst.setmatrix(src.getmatrix());
    // setmatrix stores the rotation as a quaternion even though src was set by Euler angles.
    EXPECT_FALSE(dst.iseulermode());
    EXPECT_TRUE(Near(dst.getscale(), src.getscale(), 1e-5f));
    EXPECT_TRUE(Near(dst.getposition(), src.getposition(), 1e-5f));
    EXPECT_TRUE(SameRotation(dst.getquaternion(), src.getquaternion(), 1e-5f));
    EXPECT_TRUE(Near(dst.getmatrix(), src.getmatrix(), 1e-5f));
}

}  // namespace
