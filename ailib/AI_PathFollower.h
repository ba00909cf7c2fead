#ifndef AI_PATHFOLLOWER_H
#define AI_PATHFOLLOWER_H
// One agent's path search: its start and goal, the temporary graph that
// joins them to the mesh's corner graph, and the best-first search state.
#include "ailib/AI_Graph.h"
#include "ailib/AI_NavCorner.h"
#include "ailib/AI_NavVertex.h"
#include "kernel/narray.h"
#include <cstdint>
#include <vector>

class AI_NavigationMesh;
struct AI_NavTriangle;

class AI_PathFollower
{
public:
    AI_PathFollower();
    AI_PathFollower(const AI_PathFollower&) = delete;
    AI_PathFollower& operator=(const AI_PathFollower&) = delete;

    void setStart(const vector3& point) { m_startPoint.setPosition(point); }
    void setGoal(const vector3& point) { m_goalPoint.setPosition(point); }
    void setRadius(float radius) { m_f_radius = radius; }
    float getRadius() const { return m_f_radius; }
    // The last search found the direct way.
    bool isStraight() const { return m_b_straight; }

    // The found path, start first: corners moved inward by the radius.
    void getWaypoints(nArray<vector3>& out) const;
    // Drops the temporary edges hung into the mesh's nodes.
    void clearTemporary() { m_graph.clearTemporary(); }

private:
    friend class AI_NavigationMesh;

    // A search edge from a pseudo-corner to a corner, before it is hung in.
    struct TemporaryEdge
    {
        AI_NavCorner* corner;
        float length, lo, hi;
    };
    // What searches worked out for the goal, taken again while the goal
    // point and the mesh stay the same (the edges also while the search
    // radius and the wide-agents mode do): replanning on the way to one goal
    // walks and measures only from the start.
    struct GoalSight
    {
        const AI_NavigationMesh* mesh = nullptr;
        unsigned build = 0;
        vector3 point;
        AI_NavTriangle* triangle = nullptr;
        std::vector<AI_NavCorner*> visible;
        bool edgesKnown = false;
        float radius = 0.0f;
        bool wide = false;
        std::vector<TemporaryEdge> edges;
    };

    struct Link
    {
        AI_GraphNode* parent;
        AI_GraphNode* child;
    };
    struct OpenEntry
    {
        AI_GraphNode* node;
        float cost;
        float estimate;
        int order;  // of entering the open list
    };
    // Ordered so that the heap's top is the entry with the lowest estimate, the earliest on ties.
    static bool isWorse(const OpenEntry& a, const OpenEntry& b)
    {
        return a.estimate > b.estimate || (!(a.estimate < b.estimate) && a.order > b.order);
    }

    // Best-first from the start node to the goal node over edges valid for the search radius.
    bool search();
    void expand(AI_GraphNode* node);
    bool takeBestOpen();
    void buildPath();
    // Which of the mesh's path corners the start and the goal see, by corner index.
    std::uint8_t seenBit(const AI_NavCorner& pseudo) const { return &pseudo == &m_startCorner ? 1 : 2; }
    bool isSeenBy(const AI_NavCorner& pseudo, const AI_NavCorner* corner) const
    {
        return m_arr_seenBy[size_t(corner->index)] & seenBit(pseudo);
    }
    bool isVisited(int id) const { return (m_arr_visited[size_t(id >> 3)] >> (id & 7)) & 1; }
    void markVisited(int id) { m_arr_visited[size_t(id >> 3)] |= std::uint8_t(1 << (id & 7)); }

    AI_NavCorner m_startCorner;
    AI_NavCorner m_goalCorner;
    AI_NavVertex m_startPoint;
    AI_NavVertex m_goalPoint;
    AI_Graph m_graph;
    float m_f_searchRadius = 0.0f;
    nArray<Link> m_arr_links;
    std::vector<OpenEntry> m_arr_open;  // a heap
    std::vector<std::uint8_t> m_arr_seenBy;
    std::vector<std::uint8_t> m_arr_visited;
    std::vector<float> m_arr_times;  // scratch of the mesh's block times
    std::vector<TemporaryEdge> m_arr_startEdges;
    GoalSight m_goalSight;
    float m_f_cost = 0.0f;
    AI_GraphNode* m_ptr_current = nullptr;
    AI_GraphNode* m_ptr_start = nullptr;
    AI_GraphNode* m_ptr_goal = nullptr;
    nArray<AI_GraphNode*> m_arr_path;
    float m_f_radius = 0.0f;
    bool m_b_straight = false;
};

#endif
