#ifndef AI_NAVTRIANGLE_H
#define AI_NAVTRIANGLE_H
// A walkable triangle with its three edges and the path corners seen from its vertices.
#include "ailib/AI_NavEdge.h"
#include "ailib/AI_NavVertex.h"
#include "kernel/narray.h"
#include <vector>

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
    nArray<AI_NavCorner*> visibleCorners;
    // By visible corner: the angles round the corner (from its inward
    // direction) in which points inside, away from the edges, see it on a line
    // that a walk surely follows, so that searches need not walk there; lo > hi
    // when there are none.
    struct SureSight
    {
        float lo, hi;
    };
    std::vector<SureSight> sureSights;
};

#endif
