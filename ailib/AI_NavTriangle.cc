/*
 * Fills a triangle's edge slots and tests points against its vertices alone, without needing the
 * edges.
 */
#include "ailib/AI_NavTriangle.h"
#include "ailib/AI_Geometry.h"

bool AI_NavTriangle::attach(AI_NavEdge* edge)
{
    for (AI_NavEdge*& slot : edges) {
        if (!slot) {
            slot = edge;
            return true;
        }
    }
    return false;
}

bool AI_NavTriangle::contains(const vector2& p) const
{
    for (int i = 0; i < 3; ++i) {
        const vector2& a = vertices[i]->point;
        const vector2& b = vertices[(i + 1) % 3]->point;
        // In front of one side means outside, so the vertices must be wound with the interior
        // behind all three.
        if ((a.y - b.y) * (p.x - b.x) - (a.x - b.x) * (p.y - b.y) > AI_Geometry::EPSILON)
            return false;
    }
    return true;
}
