/*
 * Two-component float vector whose members do the arithmetic in place. The free arithmetic
 * operators and lerp() take a vector by value, run the member on that copy and return it, so the
 * caller's operands stay unchanged.
 */
#pragma once
#include "math/nmath.h"

class vector2 {
public:
    float x = 0.0f, y = 0.0f;

    constexpr vector2() = default;
    constexpr vector2(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_) { x = x_; y = y_; }

    // Enough for comparing lengths without a square root: (3, 4) gives 25 here and 5 from len().
    float lensquared() const { return x * x + y * y; }
    float len() const { return std::sqrt(lensquared()); }
    float dot(const vector2& v) const { return x * v.x + y * v.y; }

    // Leaves a zero vector untouched instead of producing NaNs.
    void norm() {
        const float l = len();
        if (l > 0.0f) { x /= l; y /= l; }
    }
    vector2 normalized() const { vector2 v(*this); v.norm(); return v; }

    // t is not clamped, so values outside 0 to 1 extrapolate: x going from 2 to 4 with t = 1.5
    // ends at 5.
    void lerp(const vector2& to, float t) { x = n_lerp(x, to.x, t); y = n_lerp(y, to.y, t); }

    // The tolerance holds for each component separately, not for the distance between the two
    // points.
    bool isequal(const vector2& v, float tol) const {
        return n_fequal(x, v.x, tol) && n_fequal(y, v.y, tol);
    }

    vector2 operator-() const { return {-x, -y}; }
    vector2& operator+=(const vector2& v) { x += v.x; y += v.y; return *this; }
    vector2& operator-=(const vector2& v) { x -= v.x; y -= v.y; return *this; }
    vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Exact comparison; results of float arithmetic usually need isequal() instead.
    bool operator==(const vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const vector2& v) const { return !(*this == v); }
};

inline vector2 operator+(vector2 a, const vector2& b) { return a += b; }
inline vector2 operator-(vector2 a, const vector2& b) { return a -= b; }
inline vector2 operator*(vector2 a, float s) { return a *= s; }
inline vector2 operator*(float s, vector2 a) { return a *= s; }
inline vector2 operator/(vector2 a, float s) { return a /= s; }

inline float dot(const vector2& a, const vector2& b) { return a.dot(b); }
inline vector2 lerp(vector2 a, const vector2& b, float t) { a.lerp(b, t); return a; }
