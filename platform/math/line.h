#pragma once
#include "math/vector3.h"

// Segment from b to b + m; t = 0 at the start, t = 1 at the end.
class line3 {
public:
    vector3 b;
    vector3 m;

    line3() = default;
    line3(const vector3& start, const vector3& end) : b(start), m(end - start) {}

    void set(const vector3& start, const vector3& end) { b = start; m = end - start; }
    const vector3& start() const { return b; }
    vector3 end() const { return b + m; }
    float len() const { return m.len(); }
    vector3 point(float t) const { return b + m * t; }

    // Parameter of the closest point on the segment, clamped to [0, 1].
    float closest(const vector3& p) const {
        const float l2 = m.lensquared();
        if (l2 == 0.0f) return 0.0f;
        return n_saturate(dot(p - b, m) / l2);
    }
    float distance(const vector3& p) const { return (p - point(closest(p))).len(); }
};
