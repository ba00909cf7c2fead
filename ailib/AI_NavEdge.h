#ifndef AI_NAVEDGE_H
#define AI_NAVEDGE_H
// An edge between two triangles; one with a missing side is a border edge.
#include "ailib/AI_NavVertex.h"

struct AI_NavTriangle;

struct AI_NavEdge
{
    AI_NavEdge(AI_NavTriangle* a, AI_NavTriangle* b, AI_NavVertex* v0, AI_NavVertex* v1);

    bool isBorder() const { return triangleA == nullptr || triangleB == nullptr; }
    AI_NavTriangle* otherSide(const AI_NavTriangle* t) const { return t == triangleA ? triangleB : triangleA; }
    // Which side of the edge's line p lies on; > EPSILON is in front.
    float side(const vector2& p) const;
    bool isInFront(const vector2& p) const;

    vector2 origin;     // vertex 0
    vector2 direction;  // vertex 1 - vertex 0, not normalised
    AI_NavTriangle* triangleA;
    AI_NavTriangle* triangleB;
    AI_NavVertex* vertex0;
    AI_NavVertex* vertex1;
    vector2 normal;     // (dz, -dx), unit when the edge has a length
    int index = -1;     // in the mesh
};

#endif
