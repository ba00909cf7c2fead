/*
 * Blends two keys of a curve into one value and supplies the names of the curve kinds for
 * messages.
 */
#include "anim/nanimcurve.h"
#include "math/quaternion.h"

vector4 nAnimCurve::Sample(int k0, int k1, float t) const
{
    // The caller's key numbers are ignored here, as a single-key curve has nothing but key 0.
    if (IsConstant())
        return keys[0];
    const vector4& a = keys[k0];
    const vector4& b = keys[k1];
    if (kind == Rotation) {
        const quaternion q = slerp(quaternion(a.x, a.y, a.z, a.w), quaternion(b.x, b.y, b.z, b.w), t);
        return {q.x, q.y, q.z, q.w};
    }
    return lerp(a, b, t);
}

const char* nAnimCurve::KindName(Kind k)
{
    // Indexed by Kind, so the order must follow the enum.
    static const char* const names[] = {"translation", "rotation", "scale"};
    return names[k];
}
