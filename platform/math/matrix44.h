/*
 * Holds a 4x4 transform with products, inverses, decomposition and projection builders. Vectors
 * multiply from the left, so in A * B the effect of A comes first, and translate, scale and the
 * rotations append their step after what the matrix already does. Scale, quaternion and Euler work
 * is handed to matrix33 through the upper 3x3. Of the two inverses, invert takes general matrices
 * by way of Minors, while invert_simple relies on orthogonal axis rows and a last column of 0, 0,
 * 0, 1.
 */
#pragma once
#include "math/matrix33.h"
#include "math/vector4.h"

// 4x4 matrix for row vectors: p' = p * M, so world = local * parentWorld.
// Rows 0..2 are the x, y, z axes and row 3 is the translation.
class matrix44 {
public:
    float m[4][4];

    matrix44() { ident(); }
    matrix44(const vector4& r0, const vector4& r1, const vector4& r2, const vector4& r3) {
        set_row(0, r0); set_row(1, r1); set_row(2, r2); set_row(3, r3);
    }
    matrix44(float m11, float m12, float m13, float m14,
             float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34,
             float m41, float m42, float m43, float m44)
        : m{{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}} {}
    // Rotation/scale part from r, no translation.
    explicit matrix44(const matrix33& r) { set_matrix33(r); }
    explicit matrix44(const quaternion& q) { set_matrix33(matrix33(q)); }

    void ident() {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] = (i == j) ? 1.0f : 0.0f;
    }

    vector4 row(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    void set_row(int i, const vector4& v) { m[i][0] = v.x; m[i][1] = v.y; m[i][2] = v.z; m[i][3] = v.w; }
    vector3 x_component() const { return {m[0][0], m[0][1], m[0][2]}; }
    vector3 y_component() const { return {m[1][0], m[1][1], m[1][2]}; }
    vector3 z_component() const { return {m[2][0], m[2][1], m[2][2]}; }
    vector3 pos_component() const { return {m[3][0], m[3][1], m[3][2]}; }

    void set_translation(const vector3& t) { m[3][0] = t.x; m[3][1] = t.y; m[3][2] = t.z; }
    vector3 get_translation() const { return pos_component(); }

    // Upper 3x3 as is (scale included).
    matrix33 get_matrix33() const {
        return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
    }
    // Replaces the whole matrix with r and no translation.
    void set_matrix33(const matrix33& r) {
        ident();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = r.m[i][j];
    }

    matrix44 operator*(const matrix44& b) const {
        // The product goes into a separate matrix because both operands are still being read,
        // which also lets operator*= assign back to itself.
        matrix44 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] +
                            m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        return r;
    }
    matrix44& operator*=(const matrix44& b) { return *this = *this * b; }

    void transpose() {
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) {
                const float t = m[i][j];
                m[i][j] = m[j][i];
                m[j][i] = t;
            }
    }

    float det() const {
        const Minors k(*this);
        return k.det();
    }

    // General inverse via 2x2 minors. Returns false and leaves the matrix unchanged when singular.
    bool invert() {
        const Minors k(*this);
        const float d = k.det();
        // The limit is absolute, not relative to the size of the entries: a uniform scale of
        // 0.00001 has a determinant of 1e-15 and counts as singular.
        if (std::fabs(d) < 1.0e-12f) return false;
        const float id = 1.0f / d;
        const float (&a)[4][4] = m;
        // Each entry is a cofactor, already transposed, over the determinant. The first two
        // columns use the minors of the bottom rows, the last two those of the top rows. Built
        // apart from m, which a still refers to.
        const matrix44 r(
            (a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * id,
            (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * id,
            (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * id,
            (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * id,
            (-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * id,
            (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * id,
            (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * id,
            (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * id,
            (a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * id,
            (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * id,
            (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * id,
            (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * id,
            (-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * id,
            (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * id,
            (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * id,
            (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * id);
        *this = r;
        return true;
    }

    // Cheap inverse for affine matrices whose axis rows are mutually orthogonal
    // (rotation, optionally with per-axis scale, plus translation).
    void invert_simple() {
        float inv_len2[3];
        for (int i = 0; i < 3; ++i) {
            const float l2 = row(i).xyz().lensquared();
            inv_len2[i] = l2 > 0.0f ? 1.0f / l2 : 0.0f;
        }
        matrix44 r;
        // The transpose with column j divided by the squared length of row j. With an x axis of
        // (2, 0, 0) the squared length is 4, so the entry becomes 2 * 0.25 = 0.5, which undoes the
        // scale of 2.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i] * inv_len2[j];
        // The old translation has to pass through the inverted axes before it is negated: with
        // that x axis and a translation of 6 in x, t is 3 and the new translation -3, so 1 goes to
        // 8 and back to 1.
        const vector3 t = r.transform_norm(pos_component());
        r.set_translation(-t);
        *this = r;
    }

    // Post-multiplied: M = M * T.
    void translate(const vector3& t) {
        // In an affine matrix m[i][3] is 0 for the axes and 1 for row 3, so only the translation
        // changes; a projection matrix has its axis rows altered too.
        for (int i = 0; i < 4; ++i) {
            m[i][0] += m[i][3] * t.x;
            m[i][1] += m[i][3] * t.y;
            m[i][2] += m[i][3] * t.z;
        }
    }

    // Post-multiplied: M = M * S.
    void scale(const vector3& s) {
        for (int i = 0; i < 4; ++i) { m[i][0] *= s.x; m[i][1] *= s.y; m[i][2] *= s.z; }
    }

    // Post-multiplied: M = M * R, so the rotation also turns the translation.
    void rotate_x(float a) { rotate_columns(1, 2, a); }
    void rotate_y(float a) { rotate_columns(2, 0, a); }
    void rotate_z(float a) { rotate_columns(0, 1, a); }

    // p * M with w = 1, projected back to w = 1.
    vector3 transform_coord(const vector3& v) const {
        const vector4 r = transform(vector4(v, 1.0f));
        // An affine matrix gives w = 1 and skips the division; w = 0 has no finite point, so x, y
        // and z are returned undivided.
        if (r.w != 1.0f && r.w != 0.0f) return r.xyz() / r.w;
        return r.xyz();
    }
    // Direction: rotation and scale only.
    vector3 transform_norm(const vector3& v) const {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
    vector4 transform(const vector4& v) const {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
                v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3]};
    }

    vector3 get_scale() const { return get_matrix33().get_scale(); }
    quaternion get_quaternion() const { return get_matrix33().get_quaternion(); }

    // Replaces the whole matrix with the rotation Rx * Ry * Rz.
    void set_euler(const vector3& e) {
        matrix33 r;
        r.set_euler(e);
        set_matrix33(r);
    }
    vector3 get_euler() const { return get_matrix33().get_euler(); }

    bool isequal(const matrix44& b, float tol) const {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (!n_fequal(m[i][j], b.m[i][j], tol)) return false;
        return true;
    }

    // Right-handed view space (camera looks down -z) to OpenGL clip space, z in [-w, w].
    static matrix44 perspFovRh(float fovy, float aspect, float zn, float zf) {
        const float f = 1.0f / std::tan(fovy * 0.5f);
        // With zn = 1 and zf = 3, nf is -0.5 and the z terms are -2 and -3. A point at z = -1 gets
        // clip z = -1 and w = 1, one at z = -3 gets 3 and 3, so depth runs from -1 to 1 after the
        // divide.
        const float nf = 1.0f / (zn - zf);
        return {f / aspect, 0.0f, 0.0f, 0.0f,
                0.0f, f, 0.0f, 0.0f,
                0.0f, 0.0f, (zf + zn) * nf, -1.0f,
                0.0f, 0.0f, 2.0f * zf * zn * nf, 0.0f};
    }
    // Symmetric orthographic volume w x h around the view axis.
    static matrix44 orthoRh(float w, float h, float zn, float zf) {
        // Here w stays 1 and depth is linear: with zn = 1 and zf = 3, z = -1 maps to -1 and z = -3
        // to 1.
        const float nf = 1.0f / (zn - zf);
        return {2.0f / w, 0.0f, 0.0f, 0.0f,
                0.0f, 2.0f / h, 0.0f, 0.0f,
                0.0f, 0.0f, 2.0f * nf, 0.0f,
                0.0f, 0.0f, (zf + zn) * nf, 1.0f};
    }

private:
    void rotate_columns(int i, int j, float a) {
        const float s = std::sin(a), c = std::cos(a);
        for (int k = 0; k < 4; ++k) {
            // Both old values are saved because the first assignment overwrites one that the
            // second needs. At a = pi/2 a row with (1, 0) in columns i and j becomes (0, 1).
            const float mi = m[k][i], mj = m[k][j];
            m[k][i] = mi * c - mj * s;
            m[k][j] = mi * s + mj * c;
        }
    }

    // 2x2 minors of the top two and bottom two rows, shared by det() and invert().
    struct Minors {
        // The s values come from rows 0 and 1, the c values from rows 2 and 3; indices 0 to 5
        // stand for the column pairs 01, 02, 03, 12, 13, 23.
        float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
        explicit Minors(const matrix44& x) {
            const float (&a)[4][4] = x.m;
            s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
            s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
            s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
            s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
            s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
            s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
            c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
            c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
            c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
            c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
            c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
            c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        }
        // Laplace expansion over row pairs: each s is multiplied by the c of the two remaining
        // columns, so the indices add up to 5.
        float det() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
    };
};
