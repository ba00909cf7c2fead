#ifndef AI_GEOMETRY_H
#define AI_GEOMETRY_H
// Horizontal-plane helpers shared by the library: x and z, y up.
#include "math/vector3.h"
#include <cmath>

namespace AI_Geometry
{
// Stands for an infinite distance or radius.
constexpr float INFINITE = 3500000.0f;
constexpr float EPSILON = 0.00001f;

inline float lengthXZ(const vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
inline float distanceSqXZ(const vector3& a, const vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
inline float distanceXZ(const vector3& a, const vector3& b) { return std::sqrt(distanceSqXZ(a, b)); }

// The horizontal part, normalised when it is longer than EPSILON.
inline vector3 normalizedXZ(const vector3& v)
{
    vector3 h(v.x, 0.0f, v.z);
    const float len = lengthXZ(h);
    return len > EPSILON ? h / len : h;
}

// Angle in [0, 2pi): the arc cosine of the normalised x, 2pi minus it when z > 0.
inline float angleOf(const vector3& direction)
{
    const float len = lengthXZ(direction);
    const float c = len > 0.0f ? direction.x / len : 1.0f;
    const float a = std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c));
    return direction.z > 0.0f ? 2.0f * float(M_PI) - a : a;
}

// About the vertical axis; a positive angle increases a direction's angle:
// the x axis rotated by a is (cos a, 0, -sin a).
inline vector3 rotateY(const vector3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return vector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

// Distance in xz from p to the segment a-b, its parameter clamped to [lo, 1].
inline float distanceToSegmentXZ(const vector3& p, const vector3& a, const vector3& b, float lo)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lenSq = dx * dx + dz * dz;
    float t = lenSq > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / lenSq : lo;
    t = t < lo ? lo : (t > 1.0f ? 1.0f : t);
    return distanceXZ(p, vector3(a.x + t * dx, p.y, a.z + t * dz));
}
}  // namespace AI_Geometry

#endif
