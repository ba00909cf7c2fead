// bbox3, line3 and sphere.
#include <cmath>

#include "math/bbox.h"
#include "math/sphere.h"
#include "math_test_util.h"

namespace {

// Reference box for the tests below: half size 1 around the origin.
const bbox3 kUnit({-1, -1, -1}, {1, 1, 1});

TEST(BBox3, DefaultIsEmptyUntilExtended) {
    bbox3 b;
    EXPECT_TRUE(b.isempty());
    EXPECT_FALSE(b.contains({0, 0, 0}));
    EXPECT_FALSE(b.intersects(kUnit));
    // The first point sets both corners. If an empty box counted as a point at the origin, vmin
    // would be (0, -3, 0) here.
    b.extend(vector3(2, -3, 4));
    EXPECT_FALSE(b.isempty());
    EXPECT_EQ(b.vmin, vector3(2, -3, 4));
    EXPECT_EQ(b.vmax, vector3(2, -3, 4));
    // Corners grow by component: x takes the new minimum -1, y the new maximum 5, and z stays at
    // 4.
    b.extend(vector3(-1, 5, 4));
    EXPECT_EQ(b.vmin, vector3(-1, -3, 4));
    EXPECT_EQ(b.vmax, vector3(2, 5, 4));
    // Starts over, so one box object can be used again for another set of points.
    b.begin_extend();
    EXPECT_TRUE(b.isempty());
}

TEST(BBox3, UnionIgnoresEmptyBoxes) {
    bbox3 b = kUnit;
    // Adding an empty box must change nothing, whatever its corners hold.
    b.extend(bbox3());
    EXPECT_EQ(b.vmin, kUnit.vmin);
    EXPECT_EQ(b.vmax, kUnit.vmax);
    // The maximum is taken per axis: x and z grow to 3 and 2, while y keeps 1 because 0.5 is
    // smaller.
    b.extend(bbox3({0, 0, 0}, {3, 0.5f, 2}));
    EXPECT_EQ(b.vmin, vector3(-1, -1, -1));
    EXPECT_EQ(b.vmax, vector3(3, 1, 2));
}

TEST(BBox3, Measures) {
    const bbox3 b({1, 2, 3}, {3, 6, 7});
    EXPECT_EQ(b.center(), vector3(2, 4, 5));
    // Extents are half the size: (2, 4, 4) gives (1, 2, 2). The diagonal is sqrt(4 + 16 + 16) = 6.
    EXPECT_EQ(b.extents(), vector3(1, 2, 2));
    EXPECT_EQ(b.size(), vector3(2, 4, 4));
    EXPECT_FLOAT_EQ(b.diagonal_size(), 6.0f);
    bbox3 c;
    c.set_center_extents({2, 4, 5}, {1, 2, 2});
    EXPECT_EQ(c.vmin, b.vmin);
    EXPECT_EQ(c.vmax, b.vmax);
}

TEST(BBox3, TransformEnclosesRotatedCorners) {
    bbox3 b = kUnit;
    matrix44 m;
    m.rotate_z(N_PI / 4.0f);
    m.translate({10, 0, 0});
    b.transform(m);
    // Turned by 45 degrees, the corners lie sqrt(2) from the z axis along x and y, so the
    // enclosing box grows from 1 to about 1.414 there. The translation comes after the turn and
    // only shifts x by 10.
    const float r = std::sqrt(2.0f);
    EXPECT_TRUE(Near(b.vmin, vector3(10 - r, -r, -1)));
    EXPECT_TRUE(Near(b.vmax, vector3(10 + r, r, 1)));

    // An off-centre box under a quarter turn swaps axes exactly.
    bbox3 c({1, 2, 3}, {2, 4, 6});
    matrix44 q;
    // A quarter turn sends (x, y) to (-y, x), so the y range 2..4 becomes x -4..-2 and the x range
    // 1..2 becomes y.
    q.rotate_z(N_HALF_PI);
    c.transform(q);
    EXPECT_TRUE(Near(c.vmin, vector3(-4, 1, 3)));
    EXPECT_TRUE(Near(c.vmax, vector3(-2, 2, 6)));

    bbox3 e;
    // An empty box has no corners to move and must stay empty.
    e.transform(m);
    EXPECT_TRUE(e.isempty());
}

TEST(BBox3, ContainsIsInclusive) {
    EXPECT_TRUE(kUnit.contains({0, 0, 0}));
    EXPECT_TRUE(kUnit.contains({1, -1, 1}));
    EXPECT_FALSE(kUnit.contains({1.001f, 0, 0}));
    EXPECT_FALSE(kUnit.contains({0, 0, -1.001f}));
}

TEST(BBox3, Intersects) {
    struct Case {
        bbox3 other;
        bool hit;
    };
    // The three misses are each apart on a single axis, so leaving out the check of any one axis
    // makes a row fail.
    const Case cases[] = {
        {bbox3({0.5f, 0.5f, 0.5f}, {3, 3, 3}), true},    // overlap
        {bbox3({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}), true},  // inside
        {bbox3({-5, -5, -5}, {5, 5, 5}), true},          // encloses
        {bbox3({1, -1, -1}, {2, 1, 1}), true},           // touching face
        {bbox3({1.1f, 0, 0}, {2, 1, 1}), false},         // apart on x only
        {bbox3({0, -3, 0}, {1, -1.1f, 1}), false},       // apart on y only
        {bbox3({0, 0, 1.5f}, {1, 1, 2}), false},         // apart on z only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kUnit.intersects(c.other), c.hit) << ::testing::PrintToString(c.other.vmin);
        // The same pair the other way round, since the result must not depend on which box is
        // asked.
        EXPECT_EQ(c.other.intersects(kUnit), c.hit) << ::testing::PrintToString(c.other.vmin);
    }
}

TEST(BBox3, RayIntersection) {
    struct Case {
        line3 ray;
        bool hit;
        // Distance along the ray in units of its m, which runs from start to end. From x = -5 to 5
        // the box is entered at -1, after 4 of 10, so t is 0.4. Values above 1 lie past the end
        // point.
        float t;
    };
    // The last row leaves the y range of the box at t = 2/7, before it reaches x = -1 at t = 2/3,
    // so the ray has no point within both ranges at once.
    const Case cases[] = {
        {line3({-5, 0, 0}, {5, 0, 0}), true, 0.4f},        // enters the -x face
        {line3({0, 4, 0}, {0, 2, 0}), true, 1.5f},         // beyond the segment end, still a ray hit
        {line3({0, 0, 0}, {3, 1, 2}), true, 0.0f},         // starts inside
        {line3({-5, 0, 0}, {-6, 0, 0}), false, 0.0f},      // pointing away
        {line3({-5, 2, 0}, {5, 2, 0}), false, 0.0f},       // parallel to x, outside y slab
        {line3({-5, 1, 1}, {5, 1, 1}), true, 0.4f},        // grazes an edge
        {line3({-3, -3, 0}, {3, 3, 0}), true, 1.0f / 3.0f},  // diagonal
        {line3({-3, 0, 0}, {0, 3.5f, 0}), false, 0.0f},    // passes the corner
    };
    for (const Case& c : cases) {
        // No row expects -1, so a hit that leaves t unset is noticed.
        float t = -1.0f;
        SCOPED_TRACE(::testing::PrintToString(c.ray.b) + " dir " + ::testing::PrintToString(c.ray.m));
        EXPECT_EQ(kUnit.intersect(c.ray, t), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-5f);
        }
    }
    float t;
    EXPECT_FALSE(bbox3().intersect(line3({-5, 0, 0}, {5, 0, 0}), t));
}

TEST(Line3, PointsAndLength) {
    const line3 l({1, 1, 1}, {4, 5, 1});
    // m is end minus start and isn't normalized, so its length 5 is the length of the line and 0.5
    // means halfway.
    EXPECT_EQ(l.m, vector3(3, 4, 0));
    EXPECT_EQ(l.end(), vector3(4, 5, 1));
    EXPECT_FLOAT_EQ(l.len(), 5.0f);
    EXPECT_TRUE(Near(l.point(0.5f), vector3(2.5f, 3, 1)));
}

TEST(Line3, ClosestPointIsClampedToSegment) {
    const line3 l({0, 0, 0}, {10, 0, 0});
    // closest gives the parameter along the line, not a point: 4 of 10 is 0.4.
    EXPECT_FLOAT_EQ(l.closest({4, 3, 0}), 0.4f);
    EXPECT_FLOAT_EQ(l.distance({4, 3, 0}), 3.0f);
    EXPECT_FLOAT_EQ(l.closest({-2, 1, 0}), 0.0f);
    // Past the end the nearest point is (10, 0, 0), so the distance is sqrt(3*3 + 4*4) = 5.
    EXPECT_FLOAT_EQ(l.distance({13, 4, 0}), 5.0f);
    // Start and end coincide, so m is zero and a projection onto it would divide by zero. The
    // parameter must be 0 and the distance that to the single point.
    const line3 dot_line({1, 1, 1}, {1, 1, 1});
    EXPECT_FLOAT_EQ(dot_line.closest({2, 2, 2}), 0.0f);
    EXPECT_FLOAT_EQ(dot_line.distance({1, 1, 3}), 2.0f);
}

TEST(Sphere, ContainsAndIntersectsSphere) {
    const sphere s({0, 0, 0}, 2);
    EXPECT_TRUE(s.contains({0, 2, 0}));
    // The centre distance is sqrt(4.5), about 2.12, just over the radius.
    EXPECT_FALSE(s.contains({1.5f, 1.5f, 0}));
    EXPECT_TRUE(s.intersects(sphere({5, 0, 0}, 3)));   // touching
    // The centres are 5 apart and the radii add up to 4.9. At exactly 5 the spheres touch, which
    // counts as a hit.
    EXPECT_FALSE(s.intersects(sphere({5, 0, 0}, 2.9f)));
    EXPECT_TRUE(s.intersects(sphere({0.5f, 0, 0}, 0.1f)));
}

TEST(Sphere, IntersectsBoxByClosestPoint) {
    EXPECT_TRUE(sphere({0, 0, 0}, 0.1f).intersects(kUnit));   // center inside
    EXPECT_TRUE(sphere({3, 0, 0}, 2.0f).intersects(kUnit));   // touching a face
    EXPECT_FALSE(sphere({3, 0, 0}, 1.9f).intersects(kUnit));
    // Within reach of every face plane but not of the corner.
    EXPECT_FALSE(sphere({2, 2, 2}, 1.5f).intersects(kUnit));
    // The nearest corner (1, 1, 1) is sqrt(3), about 1.73, away: 1.8 reaches it and 1.5 doesn't.
    EXPECT_TRUE(sphere({2, 2, 2}, 1.8f).intersects(kUnit));
    EXPECT_FALSE(sphere({0, 0, 0}, 5.0f).intersects(bbox3()));
}

}  // namespace
