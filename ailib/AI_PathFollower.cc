/*
 * Finds a way from the start node to the goal node, best first by cost so far plus straight
 * distance to the goal. After clearing its scratch lists, a search alternates between expanding
 * the current node, which fills a heap and logs parent links, and taking the heap's best entry as
 * the next node. At the goal the links are followed back into a path, which is later turned into
 * points, start first.
 */
#include "ailib/AI_PathFollower.h"
#include <algorithm>

AI_PathFollower::AI_PathFollower() : m_arr_links(0, 16), m_arr_path(0, 16)
{
    for (AI_NavCorner* corner : {&m_startCorner, &m_goalCorner}) {
        corner->vertex = corner == &m_startCorner ? &m_startPoint : &m_goalPoint;
        corner->collapseRadius = AI_Geometry::INFINITE;
    }
}

bool AI_PathFollower::search()
{
    // Without both nodes the path of an earlier search stays as it was; a search that runs out of
    // open entries leaves it empty.
    if (!m_ptr_start || !m_ptr_goal)
        return false;
    const int ids = m_graph.getBaseIndex() + m_graph.getNodeCount();
    // One bit per node id, rounded up to whole bytes: 9 ids take 2 bytes. The array only grows, so
    // later searches reuse it.
    const size_t bytes = size_t(ids + 7) / 8;
    if (m_arr_visited.size() < bytes)
        m_arr_visited.resize(bytes);
    std::fill(m_arr_visited.begin(), m_arr_visited.end(), std::uint8_t(0));
    m_ptr_current = m_ptr_start;
    m_f_cost = 0.0f;
    m_arr_open.clear();
    m_arr_links.Reset();
    m_arr_path.Reset();
    markVisited(m_ptr_start->id);
    while (m_ptr_current != m_ptr_goal) {
        expand(m_ptr_current);
        if (!takeBestOpen())
            return false;
    }
    buildPath();
    return true;
}

// A node is fixed by the first edge that reaches it.
void AI_PathFollower::expand(AI_GraphNode* node)
{
    const vector3& goal = m_ptr_goal->corner->vertex->position;
    for (const AI_GraphEdge* edge : node->edges) {
        // Mesh nodes also carry edges owned by other graphs; only unowned edges and this
        // follower's own may be walked.
        if (edge->owner && edge->owner != &m_graph)
            continue;
        AI_GraphNode* next = edge->other(node);
        if (isVisited(next->id))
            continue;
        // Both radius limits are inclusive. A node refused here is not yet marked visited, so
        // another edge may still reach it.
        if (edge->minRadius > m_f_searchRadius || m_f_searchRadius > edge->maxRadius)
            continue;
        const float cost = m_f_cost + edge->length;
        const float estimate = cost + (goal - next->corner->vertex->position).len();
        // The link count before the append serves as the entry's order, so it rises with each push
        // and settles ties.
        m_arr_open.push_back({next, cost, estimate, m_arr_links.Size()});
        std::push_heap(m_arr_open.begin(), m_arr_open.end(), isWorse);
        m_arr_links.Append({node, next});
        markVisited(next->id);
    }
}

// The earliest of equally good entries wins.
bool AI_PathFollower::takeBestOpen()
{
    if (m_arr_open.empty())
        return false;
    std::pop_heap(m_arr_open.begin(), m_arr_open.end(), isWorse);
    m_ptr_current = m_arr_open.back().node;
    m_f_cost = m_arr_open.back().cost;
    m_arr_open.pop_back();
    return true;
}

// Goal first, start last.
void AI_PathFollower::buildPath()
{
    AI_GraphNode* traced = m_ptr_goal;
    // One backward pass is enough: a node has a single link as child, and its parent's link was
    // logged earlier, before the parent could be expanded.
    for (int i = m_arr_links.Size() - 1; i >= 0 && traced != m_ptr_start; --i) {
        if (m_arr_links[i].child == traced) {
            m_arr_path.Append(traced);
            traced = m_arr_links[i].parent;
        }
    }
    m_arr_path.Append(m_ptr_start);
}

void AI_PathFollower::getWaypoints(nArray<vector3>& out) const
{
    out.Reset();
    if (m_b_straight) {
        out.Append(m_startPoint.position);
        out.Append(m_goalPoint.position);
        return;
    }
    for (int i = m_arr_path.Size() - 1; i >= 0; --i) {
        const AI_NavCorner* corner = m_arr_path[i]->corner;
        vector3 point = corner->vertex->position;
        // Shifts the corner by the radius times its 2D velocity, whose y goes to world z: radius
        // 0.5 and velocity (1, -1) move the point by +0.5 in x and -0.5 in z.
        if (m_f_radius > 0.0f) {
            point.x += m_f_radius * corner->velocity.x;
            point.z += m_f_radius * corner->velocity.y;
        }
        out.Append(point);
    }
}
