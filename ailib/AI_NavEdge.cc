/*
 * Computes an edge's line data and tells on which side of the line a point lies.
 */
#include "ailib/AI_NavEdge.h"
#include "ailib/AI_Geometry.h"

AI_NavEdge::AI_NavEdge(AI_NavTriangle* a, AI_NavTriangle* b, AI_NavVertex* v0, AI_NavVertex* v1)
    : origin(v0->point), direction(v1->point.x - v0->point.x, v1->point.y - v0->point.y),
      triangleA(a), triangleB(b), vertex0(v0), vertex1(v1), normal(direction.y, -direction.x)
{
    const float len = direction.len();
    if (len > AI_Geometry::EPSILON)
        normal.set(normal.x / len, normal.y / len);
}

// The result grows with the edge's length. For (0,0) to (1,0) the point (0,1) gives 1, while the
// normal (0,-1) points to the negative side.
float AI_NavEdge::side(const vector2& p) const
{
    const vector2& a = vertex0->point;
    const vector2& b = vertex1->point;
    return (a.y - b.y) * (p.x - b.x) - (a.x - b.x) * (p.y - b.y);
}

bool AI_NavEdge::isInFront(const vector2& p) const { return side(p) > AI_Geometry::EPSILON; }
