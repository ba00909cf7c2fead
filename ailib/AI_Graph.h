#ifndef AI_GRAPH_H
#define AI_GRAPH_H
// Pools of graph nodes and edges. The mesh keeps one for its path corners;
// each path follower keeps one for its start and goal and their edges, which
// it hangs into the mesh's nodes between searches. Released objects stay in
// the pools and are reused.
#include "ailib/AI_GraphEdge.h"
#include "ailib/AI_GraphNode.h"
#include <memory>
#include <vector>

class AI_Graph
{
public:
    AI_Graph() = default;
    // Detaches this graph's edges from every node they hang in.
    ~AI_Graph() { clearTemporary(); }
    AI_Graph(const AI_Graph&) = delete;
    AI_Graph& operator=(const AI_Graph&) = delete;

    AI_GraphNode* addNode(AI_NavCorner* corner);
    AI_GraphEdge* addEdge(AI_GraphNode* a, AI_GraphNode* b, float length, float minRadius, float maxRadius,
                          const AI_Graph* owner);
    // Removes this graph's edges from the nodes they are attached to and empties the pools.
    void clearTemporary();

    // Ids of this graph's nodes start here.
    void setBaseIndex(int index) { m_i_baseIndex = index; }
    int getBaseIndex() const { return m_i_baseIndex; }
    int getNodeCount() const { return m_i_nodeCount; }

private:
    static void unhang(AI_GraphNode* end, int slot);

    std::vector<std::unique_ptr<AI_GraphNode>> m_arr_nodes;
    std::vector<std::unique_ptr<AI_GraphEdge>> m_arr_edges;
    int m_i_nodeCount = 0;
    int m_i_edgeCount = 0;
    int m_i_baseIndex = 0;
};

#endif
