#pragma once
#include "math/quaternion.h"

// 3x3 rotation/scale matrix for row vectors: v' = v * M, rows are the x, y, z axes.
class matrix33 {
public:
    float m[3][3];

    matrix33() { ident(); }
    matrix33(const vector3& x, const vector3& y, const vector3& z) { set(x, y, z); }
    matrix33(float m11, float m12, float m13,
             float m21, float m22, float m23,
             float m31, float m32, float m33)
        : m{{m11, m12, m13}, {m21, m22, m23}, {m31, m32, m33}} {}
    explicit matrix33(const quaternion& q) { set(q); }

    void ident() { set({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}); }

    void set(const vector3& x, const vector3& y, const vector3& z) {
        set_row(0, x); set_row(1, y); set_row(2, z);
    }

    // Transposed form of the usual column-vector matrix so transform(v) == q.rotate(v).
    void set(const quaternion& q) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        set({1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)},
            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)},
            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)});
    }

    vector3 row(int i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void set_row(int i, const vector3& v) { m[i][0] = v.x; m[i][1] = v.y; m[i][2] = v.z; }
    vector3 x_component() const { return row(0); }
    vector3 y_component() const { return row(1); }
    vector3 z_component() const { return row(2); }

    vector3 transform(const vector3& v) const {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }

    matrix33 operator*(const matrix33& b) const {
        matrix33 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        return r;
    }
    matrix33& operator*=(const matrix33& b) { return *this = *this * b; }

    void transpose() {
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                const float t = m[i][j];
                m[i][j] = m[j][i];
                m[j][i] = t;
            }
    }

    float det() const { return dot(row(0), cross(row(1), row(2))); }

    // Returns false and leaves the matrix unchanged when it is singular.
    bool invert() {
        const float d = det();
        if (std::fabs(d) < 1.0e-12f) return false;
        // Columns of the inverse are the cross products of the rows, scaled by 1/det.
        const vector3 c0 = cross(row(1), row(2)) / d;
        const vector3 c1 = cross(row(2), row(0)) / d;
        const vector3 c2 = cross(row(0), row(1)) / d;
        set(c0, c1, c2);
        transpose();
        return true;
    }

    // Post-multiplied: M = M * R, i.e. the rotation is applied after M.
    void rotate_x(float a) { rotate_columns(1, 2, a); }
    void rotate_y(float a) { rotate_columns(2, 0, a); }
    void rotate_z(float a) { rotate_columns(0, 1, a); }

    // Post-multiplied: M = M * S.
    void scale(const vector3& s) {
        for (int i = 0; i < 3; ++i) { m[i][0] *= s.x; m[i][1] *= s.y; m[i][2] *= s.z; }
    }

    // Row lengths; x is negated for a mirroring matrix so scale * rotation rebuilds it.
    vector3 get_scale() const {
        vector3 s(row(0).len(), row(1).len(), row(2).len());
        if (det() < 0.0f) s.x = -s.x;
        return s;
    }

    // The matrix with its scale divided out of the rows.
    matrix33 get_rotation() const {
        const vector3 s = get_scale();
        matrix33 r(*this);
        const float sc[3] = {s.x, s.y, s.z};
        for (int i = 0; i < 3; ++i)
            if (sc[i] != 0.0f) r.set_row(i, row(i) / sc[i]);
        return r;
    }

    quaternion get_quaternion() const {
        const matrix33 r = get_rotation();
        const float (&a)[3][3] = r.m;
        quaternion q;
        const float trace = a[0][0] + a[1][1] + a[2][2];
        // Branch on the largest diagonal term to keep the square root well away from zero.
        if (trace > 0.0f) {
            const float s = 0.5f / std::sqrt(trace + 1.0f);
            q.set((a[1][2] - a[2][1]) * s, (a[2][0] - a[0][2]) * s, (a[0][1] - a[1][0]) * s, 0.25f / s);
        } else if (a[0][0] > a[1][1] && a[0][0] > a[2][2]) {
            const float s = 2.0f * std::sqrt(1.0f + a[0][0] - a[1][1] - a[2][2]);
            q.set(0.25f * s, (a[0][1] + a[1][0]) / s, (a[0][2] + a[2][0]) / s, (a[1][2] - a[2][1]) / s);
        } else if (a[1][1] > a[2][2]) {
            const float s = 2.0f * std::sqrt(1.0f + a[1][1] - a[0][0] - a[2][2]);
            q.set((a[0][1] + a[1][0]) / s, 0.25f * s, (a[1][2] + a[2][1]) / s, (a[2][0] - a[0][2]) / s);
        } else {
            const float s = 2.0f * std::sqrt(1.0f + a[2][2] - a[0][0] - a[1][1]);
            q.set((a[0][2] + a[2][0]) / s, (a[1][2] + a[2][1]) / s, 0.25f * s, (a[0][1] - a[1][0]) / s);
        }
        q.normalize();
        return q;
    }

    // Rotation about x by e.x, then y, then z: M = Rx * Ry * Rz.
    void set_euler(const vector3& e) {
        ident();
        rotate_x(e.x);
        rotate_y(e.y);
        rotate_z(e.z);
    }

    // Inverse of set_euler; y comes back in [-pi/2, pi/2]. z is solved after
    // undoing x, so at gimbal lock x and z still combine into the right rotation.
    vector3 get_euler() const {
        const matrix33 r = get_rotation();
        const float (&a)[3][3] = r.m;
        const float ex = std::atan2(a[1][2], a[2][2]);
        const float ey = std::atan2(-a[0][2], std::sqrt(a[0][0] * a[0][0] + a[0][1] * a[0][1]));
        const float s = std::sin(ex), c = std::cos(ex);
        const float ez = std::atan2(s * a[2][0] - c * a[1][0], c * a[1][1] - s * a[2][1]);
        return {ex, ey, ez};
    }

    bool isequal(const matrix33& b, float tol) const {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!n_fequal(m[i][j], b.m[i][j], tol)) return false;
        return true;
    }

private:
    // Right-multiplies by a rotation in the (i, j) plane; i -> j is the positive direction.
    void rotate_columns(int i, int j, float a) {
        const float s = std::sin(a), c = std::cos(a);
        for (int k = 0; k < 3; ++k) {
            const float mi = m[k][i], mj = m[k][j];
            m[k][i] = mi * c - mj * s;
            m[k][j] = mi * s + mj * c;
        }
    }
};
