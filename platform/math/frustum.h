#pragma once
#include "math/plane.h"
#include "math/sphere.h"

enum class clip_status { outside, inside, clipped };

// Six inward-facing planes taken from a row-vector view-projection matrix
// with OpenGL clip space (-w <= x, y, z <= w).
class frustum {
public:
    enum { left, right, bottom, top, znear, zfar, num_planes };
    plane planes[num_planes];

    frustum() = default;
    explicit frustum(const matrix44& viewproj) { set(viewproj); }

    void set(const matrix44& vp) {
        // With p * M, clip coordinate j is p dotted with column j.
        const vector4 cx = column(vp, 0), cy = column(vp, 1), cz = column(vp, 2), cw = column(vp, 3);
        planes[left].set(cw + cx);
        planes[right].set(cw - cx);
        planes[bottom].set(cw + cy);
        planes[top].set(cw - cy);
        planes[znear].set(cw + cz);
        planes[zfar].set(cw - cz);
        for (plane& p : planes) p.normalize();
    }

    // Conservative: boxes near a frustum edge may report clipped while fully outside.
    clip_status test(const bbox3& box) const {
        if (box.isempty()) return clip_status::outside;
        const vector3 c = box.center();
        const vector3 e = box.extents();
        clip_status result = clip_status::inside;
        for (const plane& p : planes) {
            const float dist = p.distance(c);
            const float radius = e.x * std::fabs(p.a) + e.y * std::fabs(p.b) + e.z * std::fabs(p.c);
            if (dist < -radius) return clip_status::outside;
            if (dist < radius) result = clip_status::clipped;
        }
        return result;
    }

    clip_status test(const sphere& s) const {
        clip_status result = clip_status::inside;
        for (const plane& p : planes) {
            const float dist = p.distance(s.p);
            if (dist < -s.r) return clip_status::outside;
            if (dist < s.r) result = clip_status::clipped;
        }
        return result;
    }

private:
    static vector4 column(const matrix44& m, int j) { return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; }
};
