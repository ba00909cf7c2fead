/*
 * Tests a sphere for overlap with points, other spheres and boxes by comparing squared distances,
 * so no square root is needed and mere touching counts as a hit.
 */
#pragma once
#include "math/bbox.h"

class sphere {
public:
    vector3 p;
    float r = 0.0f;

    sphere() = default;
    sphere(const vector3& center, float radius) : p(center), r(radius) {}

    void set(const vector3& center, float radius) { p = center; r = radius; }

    bool contains(const vector3& v) const { return (v - p).lensquared() <= r * r; }

    bool intersects(const sphere& s) const {
        const float rr = r + s.r;
        return (s.p - p).lensquared() <= rr * rr;
    }

    // Distance from the center to the closest point of the box.
    bool intersects(const bbox3& box) const {
        if (box.isempty()) return false;
        // Clamping the center to the box yields the box point nearest to it; a center inside the
        // box maps to itself, giving distance 0.
        const vector3 c(n_clamp(p.x, box.vmin.x, box.vmax.x),
                        n_clamp(p.y, box.vmin.y, box.vmax.y),
                        n_clamp(p.z, box.vmin.z, box.vmax.z));
        return contains(c);
    }
};
