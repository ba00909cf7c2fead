#pragma once
#include "math/vector3.h"

// Rotation quaternion, vector part (x, y, z), scalar part w.
class quaternion {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr quaternion() = default;
    constexpr quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    void ident() { set(0.0f, 0.0f, 0.0f, 1.0f); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    float dot(const quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }

    void conjugate() { x = -x; y = -y; z = -z; }
    quaternion conjugated() const { return {-x, -y, -z, w}; }

    void normalize() {
        const float l = magnitude();
        if (l > 0.0f) { x /= l; y /= l; z /= l; w /= l; }
    }
    quaternion normalized() const { quaternion q(*this); q.normalize(); return q; }

    bool isequal(const quaternion& q, float tol) const {
        return n_fequal(x, q.x, tol) && n_fequal(y, q.y, tol) &&
               n_fequal(z, q.z, tol) && n_fequal(w, q.w, tol);
    }
    bool isidentity() const { return isequal(quaternion(), 0.00001f); }

    // Hamilton product: (a * b) rotates by b first, then by a.
    quaternion operator*(const quaternion& b) const {
        return {w * b.x + b.w * x + (y * b.z - z * b.y),
                w * b.y + b.w * y + (z * b.x - x * b.z),
                w * b.z + b.w * z + (x * b.y - y * b.x),
                w * b.w - (x * b.x + y * b.y + z * b.z)};
    }
    quaternion& operator*=(const quaternion& b) { return *this = *this * b; }

    // q * v * conj(q) for a unit quaternion, expanded to avoid two full products.
    vector3 rotate(const vector3& v) const {
        const vector3 u(x, y, z);
        const vector3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }

    // Right-handed: a positive angle turns counter-clockwise looking down the axis.
    void set_rotate_axis_angle(const vector3& axis, float angle) {
        const vector3 a = axis.normalized();
        if (a.lensquared() == 0.0f) { ident(); return; }
        const float s = std::sin(angle * 0.5f);
        set(a.x * s, a.y * s, a.z * s, std::cos(angle * 0.5f));
    }
    void set_rotate_x(float angle) { set(std::sin(angle * 0.5f), 0.0f, 0.0f, std::cos(angle * 0.5f)); }
    void set_rotate_y(float angle) { set(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f)); }
    void set_rotate_z(float angle) { set(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)); }

    // Rotates about x by e.x, then y by e.y, then z by e.z.
    void set_euler(const vector3& e) {
        quaternion qx, qy, qz;
        qx.set_rotate_x(e.x);
        qy.set_rotate_y(e.y);
        qz.set_rotate_z(e.z);
        *this = qz * qy * qx;
    }

    // Shortest-arc rotation taking direction a onto direction b.
    static quaternion fromVectors(const vector3& a, const vector3& b) {
        const vector3 na = a.normalized();
        const vector3 nb = b.normalized();
        if (na.lensquared() == 0.0f || nb.lensquared() == 0.0f) return {};
        const float d = na.dot(nb);
        if (d >= 1.0f - N_TINY) return {};
        quaternion q;
        if (d <= -1.0f + N_TINY) {
            // Any axis perpendicular to a works for a half turn; avoid one nearly parallel to a.
            vector3 axis = cross(na, vector3(1.0f, 0.0f, 0.0f));
            if (axis.lensquared() < 1.0e-4f) axis = cross(na, vector3(0.0f, 1.0f, 0.0f));
            axis.norm();
            q.set(axis.x, axis.y, axis.z, 0.0f);
        } else {
            // Half-angle form: w = cos(t/2) = s/2 and |cross| / s = sin(t/2).
            const vector3 c = cross(na, nb);
            const float s = std::sqrt((1.0f + d) * 2.0f);
            q.set(c.x / s, c.y / s, c.z / s, s * 0.5f);
        }
        q.normalize();
        return q;
    }
};

// Spherical interpolation along the shorter arc; near-identical inputs use
// normalised linear weights since sin(omega) becomes too small to divide by.
inline quaternion slerp(const quaternion& q0, const quaternion& q1, float t) {
    quaternion to = q1;
    float cosom = q0.dot(q1);
    if (cosom < 0.0f) {
        cosom = -cosom;
        to.set(-to.x, -to.y, -to.z, -to.w);
    }
    float s0, s1;
    const bool linear = (1.0f - cosom) <= 0.05f;
    if (!linear) {
        const float omega = n_acos(cosom);
        const float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    quaternion r(s0 * q0.x + s1 * to.x, s0 * q0.y + s1 * to.y,
                 s0 * q0.z + s1 * to.z, s0 * q0.w + s1 * to.w);
    if (linear) r.normalize();
    return r;
}
