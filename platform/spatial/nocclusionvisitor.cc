#include "spatial/nocclusionvisitor.h"

nOcclusionVisitor::nOcclusionVisitor(const vector3& eye) :
    nVisibilityVisitor(nSpatialElement::Occluder),
    eye(eye)
{
}

void nOcclusionVisitor::Reset()
{
    occluders.Reset();
}

void nOcclusionVisitor::Visit(nSpatialElement* element)
{
    const bbox3& box = element->GetBox();
    if (!box.isempty() && !box.contains(eye))
        occluders.Append(box);
}

bool nOcclusionVisitor::Hides(const bbox3& occluder, const bbox3& box) const
{
    if (box.isempty())
        return false;
    for (int i = 0; i < 8; ++i)
        if (!HidesPoint(occluder, box.corner(i)))
            return false;
    return true;
}

// The segment stops just short of the point, so that points on the faces
// turned to the eye, the occluder's own corners among them, stay visible.
bool nOcclusionVisitor::HidesPoint(const bbox3& occluder, const vector3& point) const
{
    const float reach = 1.0f - 1.0e-4f;
    float t;
    return occluder.intersect(line3(eye, eye + (point - eye) * reach), t) && t <= 1.0f;
}
