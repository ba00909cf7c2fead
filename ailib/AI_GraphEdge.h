#ifndef AI_GRAPHEDGE_H
#define AI_GRAPHEDGE_H
// A connection that stays clear of the border for agent radii in [minRadius, maxRadius].
class AI_Graph;
struct AI_GraphNode;

struct AI_GraphEdge
{
    AI_GraphNode* other(const AI_GraphNode* n) const { return n == nodeA ? nodeB : nodeA; }

    AI_GraphNode* nodeA = nullptr;
    AI_GraphNode* nodeB = nullptr;
    float length = 0.0f;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    const AI_Graph* owner = nullptr;  // none for the mesh's own edges
    // Where the edge sits in nodeA's and nodeB's lists.
    int slotA = 0;
    int slotB = 0;
};

#endif
