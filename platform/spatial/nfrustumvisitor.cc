/*
 * Turns a camera into clip planes and answers whether a box lies in the view and whether an
 * occluder covers it. The constructor fixes the planes, Reset filters the occluders against them,
 * and IsHidden searches only that filtered list, so Reset has to run after the occlusion pass.
 */
#include "spatial/nfrustumvisitor.h"

namespace {

matrix44 ViewProjection(const matrix44& projection, const matrix44& cameraWorld)
{
    matrix44 view = cameraWorld;
    const bool invertible = view.invert();
    n_assert2(invertible, "the camera's world matrix cannot be inverted");
    return view * projection;
}

}  // namespace

nFrustumVisitor::nFrustumVisitor(const matrix44& projection, const matrix44& cameraWorld,
                                 const nOcclusionVisitor& occlusion) :
    nVisibilityVisitor(nSpatialElement::Visible),
    volume(ViewProjection(projection, cameraWorld)),
    occlusion(occlusion)
{
}

void nFrustumVisitor::Reset()
{
    occluders.Reset();
    for (const bbox3& box : occlusion.GetOccluders()) {
        // Starts with all bits set because a lone occluder box has no parent node whose plane
        // results could be reused.
        unsigned planeMask = ~0u;
        if (Clip(box, planeMask) != clip_status::outside)
            occluders.Append(box);
    }
}

clip_status nFrustumVisitor::Clip(const bbox3& box, unsigned& planeMask) const
{
    if (box.isempty())
        return clip_status::outside;
    const vector3 c = box.center();
    const vector3 e = box.extents();
    clip_status result = clip_status::inside;
    for (int i = 0; i < frustum::num_planes; ++i) {
        const unsigned bit = 1u << i;
        if (!(planeMask & bit))
            continue;
        const plane& p = volume.planes[i];
        const float dist = p.distance(c);
        // The box's half-width along the plane normal. With normal (1, 0, 0) and extents (2, 1, 1)
        // it is 2: a centre at distance -3 is outside, at 1 clipped, at 3 inside.
        const float radius = e.x * std::fabs(p.a) + e.y * std::fabs(p.b) + e.z * std::fabs(p.c);
        if (dist < -radius)
            return clip_status::outside;
        if (dist < radius)
            result = clip_status::clipped;
        else
            planeMask &= ~bit;
    }
    return result;
}

bool nFrustumVisitor::IsHidden(const bbox3& box) const
{
    for (const bbox3& occluder : occluders)
        if (occlusion.Hides(occluder, box))
            return true;
    return false;
}
