#ifndef AI_NAVCORNER_H
#define AI_NAVCORNER_H
// A border corner. At agent radius r it stands at vertex + r x velocity, at
// distance r from both of its border edges' lines; a path corner is one that
// paths bend around.
#include "ailib/AI_Geometry.h"
#include "ailib/AI_NavVertex.h"
#include "kernel/narray.h"

struct AI_NavEdge;
struct AI_GraphNode;

struct AI_NavCorner
{
    // Appends unless already listed.
    void addVisible(AI_NavCorner* corner)
    {
        if (!visibleCorners.Contains(corner))
            visibleCorners.Append(corner);
    }
    vector2 at(float radius) const
    {
        return vector2(vertex->point.x + radius * velocity.x, vertex->point.y + radius * velocity.y);
    }

    AI_NavVertex* vertex = nullptr;
    AI_NavEdge* inEdge = nullptr;
    AI_NavEdge* outEdge = nullptr;
    vector2 velocity;
    float collapseRadius = AI_Geometry::INFINITE;
    bool isPathCorner = false;
    int index = -1;  // among the mesh's path corners; -1 for others and search points
    nArray<AI_NavCorner*> visibleCorners;
    AI_GraphNode* node = nullptr;
};

#endif
