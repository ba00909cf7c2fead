#ifndef AI_GRAPHNODE_H
#define AI_GRAPHNODE_H
// A node of a corner graph; every edge appears in the lists of both its ends.
#include "kernel/narray.h"

struct AI_GraphEdge;
struct AI_NavCorner;

struct AI_GraphNode
{
    AI_GraphNode() : edges(0, 16) {}

    int id = 0;
    nArray<AI_GraphEdge*> edges;
    AI_NavCorner* corner = nullptr;
};

#endif
