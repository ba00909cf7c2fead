/*
 * Three-component float vector used for points, directions and normals, with in-place members and
 * free functions that work on a copy. cross() and normalized() together turn two edge directions
 * into a unit normal, as the plane class does.
 */
#pragma once
#include "math/nmath.h"

class vector3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    // Starts at zero, so a fresh vector can serve directly as the start of a sum.
    constexpr vector3() = default;
    constexpr vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

    float lensquared() const { return x * x + y * y + z * z; }
    float len() const { return std::sqrt(lensquared()); }
    float dot(const vector3& v) const { return x * v.x + y * v.y + z * v.z; }

    // Leaves a zero vector untouched instead of producing NaNs.
    void norm() {
        const float l = len();
        if (l > 0.0f) { x /= l; y /= l; z /= l; }
    }
    // A zero vector comes back as zero, so callers can detect a missing direction by testing
    // lensquared() == 0 on the result, as the quaternion code does.
    vector3 normalized() const { vector3 v(*this); v.norm(); return v; }

    void lerp(const vector3& to, float t) {
        x = n_lerp(x, to.x, t); y = n_lerp(y, to.y, t); z = n_lerp(z, to.z, t);
    }

    // Compares per component, bound included: with tol 0.1 two points may differ by nearly 0.1 on
    // x, y and z at once and still match.
    bool isequal(const vector3& v, float tol) const {
        return n_fequal(x, v.x, tol) && n_fequal(y, v.y, tol) && n_fequal(z, v.z, tol);
    }

    vector3 operator-() const { return {-x, -y, -z}; }
    vector3& operator+=(const vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    vector3& operator-=(const vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const vector3& v) const { return !(*this == v); }
};

inline vector3 operator+(vector3 a, const vector3& b) { return a += b; }
inline vector3 operator-(vector3 a, const vector3& b) { return a -= b; }
inline vector3 operator*(vector3 a, float s) { return a *= s; }
inline vector3 operator*(float s, vector3 a) { return a *= s; }
inline vector3 operator/(vector3 a, float s) { return a /= s; }

inline float dot(const vector3& a, const vector3& b) { return a.dot(b); }

// Right-handed: cross(x, y) == z.
inline vector3 cross(const vector3& a, const vector3& b) {
    // The length is |a| * |b| * sin(angle), so parallel or zero inputs give a zero or nearly zero
    // vector. Swapping a and b reverses the direction, which matters for triangle winding.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline vector3 lerp(vector3 a, const vector3& b, float t) { a.lerp(b, t); return a; }
