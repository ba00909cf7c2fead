/*
 * Both tests compare squared distances, which avoids a square root but loses the sign of the
 * reach, hence the separate check for a negative sum.
 */
#include "spatial/nspherevisitor.h"

bool nSphereVisitor::EntersNode(const nAabbTree::Node& node) const
{
    const bbox3& box = node.box;
    if (box.isempty())
        return false;
    const vector3 nearest(n_clamp(centre.x, box.vmin.x, box.vmax.x),
                          n_clamp(centre.y, box.vmin.y, box.vmax.y),
                          n_clamp(centre.z, box.vmin.z, box.vmax.z));
    const float reach = radius + node.radius;
    return reach >= 0.0f && (nearest - centre).lensquared() <= reach * reach;
}

bool nSphereVisitor::Holds(const nSpatialElement& element) const
{
    const bbox3& box = element.GetBox();
    if (box.isempty())
        return false;
    const float reach = radius + 0.5f * box.diagonal_size();
    // With radius -3 and a half diagonal of 1, reach is -2; its square, 4, would wrongly accept a
    // centre 1 away.
    return reach >= 0.0f && (box.center() - centre).lensquared() <= reach * reach;
}
