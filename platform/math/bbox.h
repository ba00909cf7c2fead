#pragma once
#include <limits>
#include "math/line.h"
#include "math/matrix44.h"

// Axis-aligned box. A default box is empty (vmin > vmax) so the first extend() sets it.
class bbox3 {
public:
    vector3 vmin;
    vector3 vmax;

    bbox3() { begin_extend(); }
    bbox3(const vector3& lo, const vector3& hi) : vmin(lo), vmax(hi) {}

    void set(const vector3& lo, const vector3& hi) { vmin = lo; vmax = hi; }
    void set_center_extents(const vector3& c, const vector3& e) { vmin = c - e; vmax = c + e; }

    void begin_extend() {
        const float big = std::numeric_limits<float>::max();
        vmin.set(big, big, big);
        vmax.set(-big, -big, -big);
    }
    bool isempty() const { return vmin.x > vmax.x || vmin.y > vmax.y || vmin.z > vmax.z; }

    void extend(const vector3& v) {
        vmin.set(n_min(vmin.x, v.x), n_min(vmin.y, v.y), n_min(vmin.z, v.z));
        vmax.set(n_max(vmax.x, v.x), n_max(vmax.y, v.y), n_max(vmax.z, v.z));
    }
    void extend(const bbox3& box) {
        if (box.isempty()) return;
        extend(box.vmin);
        extend(box.vmax);
    }

    // Meaningless for an empty box.
    vector3 center() const { return (vmin + vmax) * 0.5f; }
    vector3 extents() const { return (vmax - vmin) * 0.5f; }
    vector3 size() const { return vmax - vmin; }
    float diagonal_size() const { return size().len(); }

    // Corner i picks min or max per axis from bits 0..2 of i.
    vector3 corner(int i) const {
        return {(i & 1) ? vmax.x : vmin.x, (i & 2) ? vmax.y : vmin.y, (i & 4) ? vmax.z : vmin.z};
    }

    // Replaces the box with the one around its eight transformed corners.
    void transform(const matrix44& m) {
        if (isempty()) return;
        bbox3 r;
        for (int i = 0; i < 8; ++i) r.extend(m.transform_coord(corner(i)));
        *this = r;
    }

    bool contains(const vector3& v) const {
        return v.x >= vmin.x && v.x <= vmax.x && v.y >= vmin.y && v.y <= vmax.y &&
               v.z >= vmin.z && v.z <= vmax.z;
    }

    // Touching boxes count as intersecting.
    bool intersects(const bbox3& b) const {
        return vmin.x <= b.vmax.x && vmax.x >= b.vmin.x && vmin.y <= b.vmax.y &&
               vmax.y >= b.vmin.y && vmin.z <= b.vmax.z && vmax.z >= b.vmin.z;
    }

    // Treats l as a ray from l.b along l.m. On a hit, t is the first parameter
    // >= 0 inside the box (0 when starting inside); a segment hit also needs t <= 1.
    bool intersect(const line3& l, float& t) const {
        if (isempty()) return false;
        float tmin = 0.0f;
        float tmax = std::numeric_limits<float>::max();
        const float o[3] = {l.b.x, l.b.y, l.b.z};
        const float d[3] = {l.m.x, l.m.y, l.m.z};
        const float lo[3] = {vmin.x, vmin.y, vmin.z};
        const float hi[3] = {vmax.x, vmax.y, vmax.z};
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0.0f) {
                // Parallel to this slab: either always inside it or never.
                if (o[i] < lo[i] || o[i] > hi[i]) return false;
                continue;
            }
            float t0 = (lo[i] - o[i]) / d[i];
            float t1 = (hi[i] - o[i]) / d[i];
            if (t0 > t1) { const float s = t0; t0 = t1; t1 = s; }
            tmin = n_max(tmin, t0);
            tmax = n_min(tmax, t1);
            if (tmin > tmax) return false;
        }
        t = tmin;
        return true;
    }
};
