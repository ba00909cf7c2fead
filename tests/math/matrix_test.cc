/*
 * Checks matrix inversion, composition, point and direction transforms, and projections. Vectors
 * are rows multiplied from the left, and scale, rotate and translate append to the matrix, so
 * steps take effect in the order they are called. Most expected values can be worked out by hand,
 * and the rest compare two ways to the same result.
 */
#include <cmath>

#include "math/matrix44.h"
#include "math_test_util.h"

namespace {

// Relies on the default constructor making an identity, as do the tests that build up a matrix
// step by step.
matrix44 identity44() { return matrix44(); }

// Scale, rotation about two axes and translation: affine with orthogonal axis rows.
matrix44 scaled_rigid() {
    matrix44 m;
    // The scale has to come first. Uneven scaling after the rotations would skew the axis rows,
    // and the comparison with invert_simple needs them orthogonal.
    m.scale({2.0f, 0.5f, 3.0f});
    m.rotate_y(0.7f);
    m.rotate_x(-1.1f);
    m.translate({4.0f, -2.0f, 9.0f});
    return m;
}

TEST(Matrix44Invert, ProductWithInverseIsIdentity) {
    const matrix44 cases[] = {
        scaled_rigid(),
        matrix44::perspFovRh(n_deg2rad(60.0f), 1.5f, 0.1f, 500.0f),
        matrix44::orthoRh(20.0f, 10.0f, -5.0f, 50.0f),
        // Dense, non-affine, no zero entries.
        matrix44(2, -1, 0.5f, 3, 1, 4, -2, 0.25f, -3, 1, 1, 2, 0.5f, 2, -1, 1),
    };
    for (const matrix44& m : cases) {
        // invert works in place, so the original is kept for the products. Both orders are
        // checked.
        matrix44 inv = m;
        ASSERT_TRUE(inv.invert()) << ::testing::PrintToString(m);
        EXPECT_TRUE(Near(m * inv, identity44(), 1e-4f)) << ::testing::PrintToString(m);
        EXPECT_TRUE(Near(inv * m, identity44(), 1e-4f)) << ::testing::PrintToString(m);
    }
}

TEST(Matrix44Invert, SingularFailsAndLeavesMatrixUnchanged) {
    matrix44 flat;
    // Scaling y by 0 flattens space onto a plane, so the determinant is 0 and there is no inverse.
    flat.scale({1.0f, 0.0f, 1.0f});
    flat.translate({1, 2, 3});
    const matrix44 before = flat;
    EXPECT_FLOAT_EQ(flat.det(), 0.0f);
    EXPECT_FALSE(flat.invert());
    // Tolerance 0, because a failed invert must not leave a half-finished result behind.
    EXPECT_TRUE(Near(flat, before, 0.0f));

    // Two equal rows make the matrix singular.
    matrix33 dup({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    EXPECT_FALSE(dup.invert());
}

TEST(Matrix44Invert, SimpleInverseMatchesGeneralOnScaledRigid) {
    matrix44 general = scaled_rigid();
    ASSERT_TRUE(general.invert());
    matrix44 simple = scaled_rigid();
    simple.invert_simple();
    EXPECT_TRUE(Near(simple, general, 1e-5f));
}

TEST(Matrix44Invert, DeterminantOfScaledRigidIsScaleProduct) {
    // Rotation and translation don't change the determinant, so only the scale counts: 2 * 0.5 * 3
    // = 3.
    EXPECT_NEAR(scaled_rigid().det(), 3.0f, 1e-5f);
    matrix44 mirror;
    mirror.scale({-1, 1, 1});
    EXPECT_FLOAT_EQ(mirror.det(), -1.0f);
}

TEST(Matrix33, InverseAndTransposeOfRotation) {
    matrix33 r;
    r.set_euler({0.4f, -0.9f, 2.0f});
    matrix33 t = r;
    t.transpose();
    // For a pure rotation the transpose is the inverse.
    EXPECT_TRUE(Near(r * t, matrix33()));

    matrix33 m({2, 0, 1}, {1, 3, 0}, {0, -1, 4});
    matrix33 inv = m;
    ASSERT_TRUE(inv.invert());
    EXPECT_TRUE(Near(m * inv, matrix33()));
    // Along the first row: 2 * (3*4 - 0) + 1 * (1*(-1) - 0) = 24 - 1 = 23.
    EXPECT_FLOAT_EQ(m.det(), 23.0f);
}

TEST(Matrix44RowVectors, TranslateThenRotateDiffersFromRotateThenTranslate) {
    const float quarter = N_HALF_PI;
    matrix44 tr;
    tr.translate({1, 0, 0});
    tr.rotate_z(quarter);  // the translation gets rotated as well
    matrix44 rt;
    rt.rotate_z(quarter);
    rt.translate({1, 0, 0});

    // With tr the origin moves to (1, 0, 0) and is then turned to (0, 1, 0). With rt the turn
    // leaves the origin where it is and only the shift shows.
    EXPECT_TRUE(Near(tr.transform_coord({0, 0, 0}), vector3(0, 1, 0)));
    EXPECT_TRUE(Near(rt.transform_coord({0, 0, 0}), vector3(1, 0, 0)));
    EXPECT_TRUE(Near(tr.transform_coord({1, 0, 0}), vector3(0, 2, 0)));
    EXPECT_TRUE(Near(rt.transform_coord({1, 0, 0}), vector3(1, 1, 0)));
}

TEST(Matrix44RowVectors, ProductAppliesLeftOperandFirst) {
    matrix44 local;
    local.rotate_x(0.5f);
    local.translate({0, 0, 2});
    matrix44 parent;
    parent.scale({2, 2, 2});
    parent.rotate_y(-1.0f);
    parent.translate({5, 1, 0});
    const vector3 p(1, -2, 3);
    // One transform by the product must equal local followed by parent, which is how a child
    // matrix is combined with its parent's.
    EXPECT_TRUE(Near((local * parent).transform_coord(p),
                     parent.transform_coord(local.transform_coord(p))));
}

TEST(Matrix44RowVectors, RowsAreAxesAndTranslation) {
    matrix44 m;
    m.rotate_z(N_HALF_PI);
    m.translate({7, 8, 9});
    // The first row is where the x axis ends up, and a quarter turn about z takes it to y.
    EXPECT_TRUE(Near(m.x_component(), vector3(0, 1, 0)));
    EXPECT_TRUE(Near(m.y_component(), vector3(-1, 0, 0)));
    EXPECT_TRUE(Near(m.z_component(), vector3(0, 0, 1)));
    EXPECT_EQ(m.pos_component(), vector3(7, 8, 9));
    EXPECT_EQ(m.get_translation(), vector3(7, 8, 9));
    m.set_translation({-1, 0, 1});
    // set_translation replaces the position but keeps the rotation: (1, 0, 0) turns to (0, 1, 0),
    // then (-1, 0, 1) is added.
    EXPECT_TRUE(Near(m.transform_coord({1, 0, 0}), vector3(-1, 1, 1)));
}

TEST(Matrix44RowVectors, ScaleAfterTranslateScalesTheTranslation) {
    matrix44 m;
    m.translate({1, 2, 3});
    m.scale({2, 3, 4});
    EXPECT_EQ(m.get_translation(), vector3(2, 6, 12));
    // Shifted first to (2, 3, 4), then scaled by (2, 3, 4).
    EXPECT_EQ(m.transform_coord({1, 1, 1}), vector3(4, 9, 16));
}

TEST(Matrix44Transform, NormalsIgnoreTranslationAndWSelectsIt) {
    const matrix44 m = scaled_rigid();
    const vector3 d(0.3f, -1, 2);
    // Subtracting the transformed origin cancels the translation, which leaves what a direction
    // should get.
    EXPECT_TRUE(Near(m.transform_norm(d), m.transform_coord(d) - m.transform_coord({0, 0, 0})));
    // With w = 0 the translation row adds nothing, and with w = 1 it is added once.
    EXPECT_TRUE(Near(m.transform(vector4(d, 0)).xyz(), m.transform_norm(d)));
    EXPECT_TRUE(Near(m.transform(vector4(d, 1)).xyz(), m.transform_coord(d)));
    EXPECT_FLOAT_EQ(m.transform(vector4(d, 1)).w, 1.0f);
}

TEST(Matrix44Projection, PerspectiveMapsViewVolumeToClipCube) {
    const float fovy = n_deg2rad(90.0f), aspect = 2.0f, zn = 1.0f, zf = 100.0f;
    const matrix44 p = matrix44::perspFovRh(fovy, aspect, zn, zf);
    // tan(45 degrees) is 1, so the near corner is (2, 1, -1) and the far one (200, 100, -100).
    const float h = std::tan(fovy * 0.5f);
    // Camera looks down -z; the top-right corners of the near and far planes.
    EXPECT_TRUE(Near(p.transform_coord({aspect * h * zn, h * zn, -zn}), vector3(1, 1, -1)));
    // The far corner has much larger coordinates, so rounding needs a wider tolerance.
    EXPECT_TRUE(Near(p.transform_coord({aspect * h * zf, h * zf, -zf}), vector3(1, 1, 1), 1e-3f));
    // Clip w is the view distance, which is what the divide relies on.
    EXPECT_FLOAT_EQ(p.transform(vector4(0, 0, -10, 1)).w, 10.0f);
    // Depth must grow with distance from the camera.
    EXPECT_LT(p.transform_coord({0, 0, -10}).z, p.transform_coord({0, 0, -20}).z);
}

TEST(Matrix44Projection, OrthographicMapsBoxToClipCube) {
    // Width 20 and height 10 give half sizes 10 and 5. Near 1 maps to z = -1 and far 11 to z = 1.
    const matrix44 p = matrix44::orthoRh(20.0f, 10.0f, 1.0f, 11.0f);
    EXPECT_TRUE(Near(p.transform_coord({10, 5, -1}), vector3(1, 1, -1)));
    EXPECT_TRUE(Near(p.transform_coord({-10, -5, -11}), vector3(-1, -1, 1)));
    // w stays 1, so dividing by it doesn't shrink distant things.
    EXPECT_FLOAT_EQ(p.transform(vector4(3, 3, -4, 1)).w, 1.0f);
}

}  // namespace
