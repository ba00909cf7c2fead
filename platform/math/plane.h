#pragma once
#include "math/vector4.h"

// Plane a*x + b*y + c*z + d = 0; (a, b, c) is the normal.
class plane {
public:
    float a = 0.0f, b = 0.0f, c = 1.0f, d = 0.0f;

    plane() = default;
    plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    // Normal follows the right-hand rule for p0 -> p1 -> p2.
    plane(const vector3& p0, const vector3& p1, const vector3& p2) { set(p0, p1, p2); }

    void set(float a_, float b_, float c_, float d_) { a = a_; b = b_; c = c_; d = d_; }
    void set(const vector4& v) { set(v.x, v.y, v.z, v.w); }
    void set(const vector3& p0, const vector3& p1, const vector3& p2) {
        const vector3 n = cross(p1 - p0, p2 - p0).normalized();
        set(n.x, n.y, n.z, -dot(n, p0));
    }

    vector3 normal() const { return {a, b, c}; }

    // Scales to a unit normal so distance() is metric.
    void normalize() {
        const float l = normal().len();
        if (l > 0.0f) { a /= l; b /= l; c /= l; d /= l; }
    }

    // Signed; positive on the side the normal points to.
    float distance(const vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};
