/*
 * Checks planes and view frustums on boxes and spheres placed so that the result can be worked out
 * by hand. A frustum is built from a projection matrix, or from view times projection for a moved
 * camera, and its test method sorts a volume into inside, outside or clipped.
 */
#include "math/frustum.h"
#include "math_test_util.h"

namespace {

TEST(Plane, FromPointsFollowsWindingAndGivesSignedDistance) {
    // The normal is the cross product of the edges from the first point to the second and third,
    // here x cross y = +z. The plane is z = 2 and the distance is z - 2, so (5, -3, 5) gives 3.
    // Swapping two points flips the sign.
    const plane p({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_TRUE(Near(p.normal(), vector3(0, 0, 1)));
    EXPECT_FLOAT_EQ(p.distance({5, -3, 5}), 3.0f);
    EXPECT_FLOAT_EQ(p.distance({0, 0, 0}), -2.0f);
    const plane flipped({0, 0, 2}, {0, 1, 2}, {1, 0, 2});
    EXPECT_FLOAT_EQ(flipped.distance({0, 0, 0}), 2.0f);
}

TEST(Plane, NormalizeMakesDistanceMetric) {
    plane p(0, 3, 4, -10);  // 3y + 4z = 10
    // The normal (0, 3, 4) has length 5. The offset has to be divided along with it: -10 / 5 = -2.
    p.normalize();
    EXPECT_NEAR(p.normal().len(), 1.0f, 1e-6f);
    EXPECT_NEAR(p.distance({0, 0, 0}), -2.0f, 1e-6f);
}

// e is half the edge length, the same on all three axes.
bbox3 box(const vector3& c, float e) {
    bbox3 b;
    b.set_center_extents(c, {e, e, e});
    return b;
}

// 90 degree square view from the origin down -z, near 1, far 100: at depth d the
// visible half width is d.
class Frustum : public ::testing::Test {
protected:
    matrix44 proj = matrix44::perspFovRh(N_HALF_PI, 1.0f, 1.0f, 100.0f);
    // Must stay below proj, because members are initialized in the order of their declaration.
    frustum f{proj};
};

TEST_F(Frustum, ClassifiesBoxes) {
    struct Case {
        const char* name;
        bbox3 b;
        clip_status expected;
    };
    // Boxes at depth 10 have their front face at depth 9, where the half width is 9. Centred at x
    // = 7 a box reaches 8 and is inside, while at x = 10 it spans 9 to 11 and is clipped. A box
    // around the whole frustum lies outside no plane, so it is clipped too.
    const Case cases[] = {
        {"ahead", box({0, 0, -10}, 1), clip_status::inside},
        {"near corner of view", box({7, -7, -10}, 1), clip_status::inside},
        {"behind", box({0, 0, 10}, 1), clip_status::outside},
        {"beyond far", box({0, 0, -200}, 1), clip_status::outside},
        {"left of view", box({-20, 0, -10}, 1), clip_status::outside},
        {"above view", box({0, 20, -10}, 1), clip_status::outside},
        {"across near", box({0, 0, -1}, 0.5f), clip_status::clipped},
        {"across far", box({0, 0, -100}, 2), clip_status::clipped},
        {"across right", box({10, 0, -10}, 1), clip_status::clipped},
        {"across bottom", box({0, -10, -10}, 1), clip_status::clipped},
        {"encloses frustum", box({0, 0, 0}, 500), clip_status::clipped},
        {"empty", bbox3(), clip_status::outside},
    };
    for (const Case& c : cases) EXPECT_EQ(f.test(c.b), c.expected) << c.name;
}

TEST_F(Frustum, ClassifiesSpheres) {
    EXPECT_EQ(f.test(sphere({0, 0, -10}, 1)), clip_status::inside);
    EXPECT_EQ(f.test(sphere({0, 0, 5}, 1)), clip_status::outside);
    EXPECT_EQ(f.test(sphere({0, 0, -1}, 0.5f)), clip_status::clipped);
    // Centre outside the right plane but the radius reaches in.
    EXPECT_EQ(f.test(sphere({12, 0, -10}, 2)), clip_status::clipped);
    // The right plane is at 45 degrees, so this centre is (20 - 10) / sqrt(2), about 7.07, away
    // from it and the radius 2 can't reach. At x = 12 it was only about 1.41.
    EXPECT_EQ(f.test(sphere({20, 0, -10}, 2)), clip_status::outside);
}

TEST_F(Frustum, FollowsCameraThroughInverseWorldMatrix) {
    // Camera at x = 100 turned a quarter about y, so it looks down -x.
    matrix44 world;
    world.rotate_y(N_HALF_PI);
    world.translate({100, 0, 0});
    matrix44 view = world;
    ASSERT_TRUE(view.invert());
    // Vectors are rows, so the view comes first and the projection second.
    const frustum moved(view * proj);
    EXPECT_EQ(moved.test(box({90, 0, 0}, 1)), clip_status::inside);
    EXPECT_EQ(moved.test(box({110, 0, 0}, 1)), clip_status::outside);
    EXPECT_EQ(moved.test(box({0, 0, 0}, 1)), clip_status::clipped);  // 100 away: on the far plane
    EXPECT_EQ(moved.test(box({90, 0, 5}, 1)), clip_status::inside);
    // The box is 9 to 11 deep from the camera but starts 19 to the side, beyond the half width
    // there.
    EXPECT_EQ(moved.test(box({90, 0, 20}, 1)), clip_status::outside);
}

TEST(OrthoFrustum, ClassifiesBoxes) {
    // Half width 10 and half height 5 at any depth, so the box at (8, 3) reaches (9, 4) and fits,
    // while the one at y = 6 starts at 5.5 and is out.
    const frustum f(matrix44::orthoRh(20, 10, 1, 50));
    EXPECT_EQ(f.test(box({8, 3, -20}, 1)), clip_status::inside);
    EXPECT_EQ(f.test(box({0, 6, -20}, 0.5f)), clip_status::outside);
    EXPECT_EQ(f.test(box({10, 0, -20}, 1)), clip_status::clipped);
    EXPECT_EQ(f.test(box({0, 0, -60}, 1)), clip_status::outside);
}

}  // namespace
