#include "ailib/AI_Graph.h"

AI_GraphNode* AI_Graph::addNode(AI_NavCorner* corner)
{
    if (m_i_nodeCount == int(m_arr_nodes.size()))
        m_arr_nodes.push_back(std::make_unique<AI_GraphNode>());
    AI_GraphNode* node = m_arr_nodes[size_t(m_i_nodeCount)].get();
    node->id = m_i_baseIndex + m_i_nodeCount++;
    node->edges.Reset();
    node->corner = corner;
    return node;
}

AI_GraphEdge* AI_Graph::addEdge(AI_GraphNode* a, AI_GraphNode* b, float length, float minRadius, float maxRadius,
                                const AI_Graph* owner)
{
    if (m_i_edgeCount == int(m_arr_edges.size()))
        m_arr_edges.push_back(std::make_unique<AI_GraphEdge>());
    AI_GraphEdge* edge = m_arr_edges[size_t(m_i_edgeCount++)].get();
    *edge = AI_GraphEdge{a, b, length, minRadius, maxRadius, owner, a->edges.Size(), b->edges.Size()};
    a->edges.Append(edge);
    b->edges.Append(edge);
    return edge;
}

// The last edge of the list takes the hole. Temporary edges come after a
// node's permanent ones, so only temporary ones ever move, and a search
// skips every temporary edge but its own, which lead to its start (visited
// first) or its goal: the order among them does not change what it finds.
void AI_Graph::unhang(AI_GraphNode* end, int slot)
{
    AI_GraphEdge* last = end->edges.Back();
    end->edges[slot] = last;
    (last->nodeA == end ? last->slotA : last->slotB) = slot;
    end->edges.Erase(end->edges.Size() - 1);
}

void AI_Graph::clearTemporary()
{
    for (int i = 0; i < m_i_edgeCount; ++i) {
        AI_GraphEdge* edge = m_arr_edges[size_t(i)].get();
        unhang(edge->nodeA, edge->slotA);
        unhang(edge->nodeB, edge->slotB);
    }
    m_i_edgeCount = 0;
    m_i_nodeCount = 0;
}
