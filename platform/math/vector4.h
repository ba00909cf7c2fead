/*
 * Four-component float vector, serving for instance as the coefficients of a plane. Its
 * arithmetic, length and comparison treat w like the other components, with no homogeneous divide.
 * Members change the object in place, while the free operators and lerp() return a changed copy.
 */
#pragma once
#include "math/vector3.h"

class vector4 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    // w starts at 0, not 1, so a default vector is the true zero vector.
    constexpr vector4() = default;
    constexpr vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Extends a vector3 by an explicit w; xyz() is the way back.
    constexpr vector4(const vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    void set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }

    // Includes w: (0, 3, 0, 4) has squared length 25, so norm() turns it into (0, 0.6, 0, 0.8). To
    // normalize only the first three components, go through xyz().
    float lensquared() const { return x * x + y * y + z * z + w * w; }
    float len() const { return std::sqrt(lensquared()); }
    float dot(const vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

    // Leaves a zero vector untouched instead of producing NaNs.
    void norm() {
        const float l = len();
        if (l > 0.0f) { x /= l; y /= l; z /= l; w /= l; }
    }
    vector4 normalized() const { vector4 v(*this); v.norm(); return v; }

    // w is interpolated linearly as well, and t is not limited to 0 to 1.
    void lerp(const vector4& to, float t) {
        x = n_lerp(x, to.x, t); y = n_lerp(y, to.y, t);
        z = n_lerp(z, to.z, t); w = n_lerp(w, to.w, t);
    }

    bool isequal(const vector4& v, float tol) const {
        return n_fequal(x, v.x, tol) && n_fequal(y, v.y, tol) &&
               n_fequal(z, v.z, tol) && n_fequal(w, v.w, tol);
    }

    // Drops w without dividing by it.
    vector3 xyz() const { return {x, y, z}; }

    vector4 operator-() const { return {-x, -y, -z, -w}; }
    vector4& operator+=(const vector4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    vector4& operator-=(const vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    // Exact on four components, so vectors that differ only in w are unequal.
    bool operator==(const vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const vector4& v) const { return !(*this == v); }
};

inline vector4 operator+(vector4 a, const vector4& b) { return a += b; }
inline vector4 operator-(vector4 a, const vector4& b) { return a -= b; }
inline vector4 operator*(vector4 a, float s) { return a *= s; }
inline vector4 operator*(float s, vector4 a) { return a *= s; }
inline vector4 operator/(vector4 a, float s) { return a /= s; }

inline float dot(const vector4& a, const vector4& b) { return a.dot(b); }
inline vector4 lerp(vector4 a, const vector4& b, float t) { a.lerp(b, t); return a; }
