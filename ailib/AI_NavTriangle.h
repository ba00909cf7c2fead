#ifndef AI_NAVTRIANGLE_H
#define AI_NAVTRIANGLE_H
// A walkable triangle with its three edges and the path corners seen from its vertices.
#include "ailib/AI_NavEdge.h"
#include "ailib/AI_NavVertex.h"
#include "kernel/narray.h"

struct AI_NavCorner;

struct AI_NavTriangle
{
    AI_NavTriangle(AI_NavVertex* a, AI_NavVertex* b, AI_NavVertex* c) : vertices{a, b, c} {}

    // Takes the first free slot; false when all three are taken.
    bool attach(AI_NavEdge* edge);
    // Inside or on the border (x and z).
    bool contains(const vector2& p) const;

    AI_NavVertex* vertices[3];
    int index = -1;  // in the mesh
    AI_NavEdge* edges[3] = {nullptr, nullptr, nullptr};
    // Filled on the first search from or to the triangle.
    nArray<AI_NavCorner*> visibleCorners;
};

#endif
