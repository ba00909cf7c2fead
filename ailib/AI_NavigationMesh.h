#ifndef AI_NAVIGATIONMESH_H
#define AI_NAVIGATIONMESH_H
// The walkable surface of an AI world. Fed with vertices, triangles and
// edges, then built once into border corners that move inward as agents
// grow, corner visibility, a corner graph with radius intervals and a grid
// of triangle boxes. Answers point location, straight walks, border ray
// casts and path searches, all in x and z; y only separates stacked triangles.
#include "ailib/AI_Graph.h"
#include "ailib/AI_NavCorner.h"
#include "ailib/AI_NavEdge.h"
#include "ailib/AI_NavTriangle.h"
#include "ailib/AI_NavVertex.h"
#include "ailib/AI_PathFollower.h"
#include "ailib/AI_TriangleGrid.h"
#include "kernel/narray.h"
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>


class AI_NavigationMesh
{
public:
    // The error result of the add operations and "no triangle" for edges.
    static constexpr std::uint16_t INVALID = 0xFFFF;
    static constexpr int MAX_ELEMENTS = 65534;

    AI_NavigationMesh();
    ~AI_NavigationMesh();
    AI_NavigationMesh(const AI_NavigationMesh&) = delete;
    AI_NavigationMesh& operator=(const AI_NavigationMesh&) = delete;

    std::uint16_t addVertex(const vector3& position);
    std::uint16_t addTriangle(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2);
    std::uint16_t addEdge(std::uint16_t triangleA, std::uint16_t triangleB, std::uint16_t vertex0, std::uint16_t vertex1);
    bool build();
    bool isBuilt() const { return m_b_built; }

    // With it set, path searches honour the agent's radius.
    void setWideAgents(bool wide) { m_b_wideAgents = wide; }
    bool isWideAgents() const { return m_b_wideAgents; }

    AI_NavTriangle* findTriangle(const vector3& point) const;
    // Both points on the mesh and the segment between them crosses no border edge.
    bool isAccessible(const vector3& from, const vector3& to) const;
    // True when the segment crosses a border, with the 2D distance to the
    // crossing; false with INFINITE when it stays on the mesh, false with 0
    // when it starts off the mesh.
    bool raycastToBorder(const vector3& from, const vector3& to, float& distance) const;
    bool findPath(AI_PathFollower& follower) const;

    int getVertexCount() const { return int(m_arr_vertices.size()); }
    int getTriangleCount() const { return int(m_arr_triangles.size()); }
    int getEdgeCount() const { return int(m_arr_edges.size()); }
    const AI_NavTriangle* getTriangle(int index) const { return m_arr_triangles[size_t(index)].get(); }
    const nArray<AI_NavCorner*>& getPathCorners() const { return m_arr_pathCorners; }
    const AI_Graph& getGraph() const { return m_graph; }

    // The moving geometry of the corners; INFINITE where a divisor vanishes.
    static float meetTime(const AI_NavEdge& edge, const AI_NavCorner& corner);
    static bool isBetweenAt(float radius, const AI_NavCorner& a, const AI_NavCorner& b, const AI_NavCorner& c);
    static float collinearTime(const AI_NavCorner& a, const AI_NavCorner& b, const AI_NavCorner& c);
    // collinearTime from the positions and velocities of a and c relative to
    // b, without branches, so that a loop over many corners c runs on several at once.
    static float collinearTimeOf(float ax, float az, float avx, float avz, float cx, float cz, float cvx, float cvz)
    {
        const float q2 = avz * cvx - avx * cvz;
        const float q1 = avz * cx + cvx * az - avx * cz - cvz * ax;
        const float q0 = cx * az - cz * ax;
        const float disc = q1 * q1 - 4.0f * q2 * q0;
        const float root = std::sqrt(disc < 0.0f ? 0.0f : disc);
        const float r1 = (-q1 - root) / (2.0f * q2), r2 = (-q1 + root) / (2.0f * q2);
        const float lo = n_min(r1, r2), hi = n_max(r1, r2);
        const bool loAhead = lo >= 0.0f, hiAhead = hi >= 0.0f;
        const float t = loAhead ? lo : (hiAhead ? hi : AI_Geometry::INFINITE);
        const bool none = (std::fabs(q2) < AI_Geometry::EPSILON) | (disc < 0.0f);
        return none ? AI_Geometry::INFINITE : t;
    }
    // The smallest collinearTime(a, b, c) over the path corners c that both a
    // and b see and that lie between them at that time. `listed` is the visible
    // list of one of the two, `seenByOther(c)` tells whether the other sees c.
    // Stops at the first time found below `enough`, which it returns.
    template <class SeenByOther>
    static float blockTime(const AI_NavCorner& a, const AI_NavCorner& b, const nArray<AI_NavCorner*>& listed,
                           const SeenByOther& seenByOther, float enough = -AI_Geometry::INFINITE);

private:
    enum class WalkEnd { REACHED, BORDER, STUCK };
    struct Candidates
    {
        AI_NavEdge* edges[3];
        int count;
    };
    struct Around
    {
        AI_NavTriangle* triangle;
        AI_NavEdge* opposite;
    };
    using AroundLists = std::vector<std::vector<Around>>;  // by vertex
    // What the geometry tells of a walk along a sight line.
    enum class Sight { SEES, BLOCKED, UNSURE };

    template <class Reached>
    WalkEnd walk(const vector2& from, const vector2& to, AI_NavTriangle* triangle, Candidates candidates,
                 const Reached& reached, float* borderT) const;
    static Candidates allEdges(const AI_NavTriangle* triangle);
    static bool crosses(const vector2& origin, const vector2& delta, const AI_NavEdge& edge, float& t);
    bool triangleWalk(const vector2& from, const vector2& to, AI_NavTriangle* start, const AI_NavTriangle* target) const;
    bool vertexWalk(const vector2& from, const AI_NavVertex* target, AI_NavTriangle* triangle,
                    Candidates candidates) const;

    bool buildCorners();
    void buildVisibility();
    // The border vertices whose corner has the edge as in- or out-edge, by
    // edge, and the edges that have any.
    struct EdgeOwners
    {
        std::vector<std::vector<const AI_NavVertex*>> byEdge;
        std::vector<const AI_NavEdge*> edges;
    };
    void findCollapseRadius(AI_NavCorner& corner, const EdgeOwners& owners, const std::vector<int>& seenFor) const;
    bool prepareSightLines();
    bool hasOverlap(const vector2& lo, const vector2& hi, double margin) const;
    void buildSightTable();
    bool buildWedges();
    Sight leavesInto(const AI_NavVertex& v, double towardX, double towardY, double length) const;
    Sight sightOf(const AI_NavCorner& corner, const vector2& from, const AI_NavVertex* fromVertex) const;
    bool seesCorner(const AI_NavVertex& v, const AI_NavCorner& corner) const;
    bool walksToCorner(const AI_NavVertex& v, const AI_NavCorner& corner) const;
    const std::vector<std::uint16_t>& cornersSeenBy(const AI_NavVertex& v) const;
    const nArray<AI_NavCorner*>& visibleFrom(AI_NavTriangle& triangle) const;
    bool isWellInside(const AI_NavTriangle& triangle, const vector2& p) const;
    void buildGraph();
    void buildTriangleGrid();
    void buildSightLists();
    float searchBlockTime(AI_PathFollower& follower, const AI_NavCorner& pseudo, const AI_NavCorner& x,
                          float enough) const;
    static float passTime(const AI_NavCorner& x, const AI_NavCorner& y);
    static float directBlockRadius(const AI_PathFollower& follower);
    bool knowsGoal(const AI_PathFollower& follower) const;
    void seeGoal(AI_PathFollower& follower, AI_NavTriangle* triangle) const;
    void connectTemporary(AI_PathFollower& follower, AI_NavCorner& pseudo) const;
    void findTemporary(AI_PathFollower& follower, AI_NavCorner& pseudo,
                       std::vector<AI_PathFollower::TemporaryEdge>& out) const;
    void collectVisible(AI_PathFollower& follower, AI_NavCorner& pseudo, AI_NavTriangle* triangle) const;

    std::vector<std::unique_ptr<AI_NavVertex>> m_arr_vertices;
    std::vector<std::unique_ptr<AI_NavTriangle>> m_arr_triangles;
    std::vector<std::unique_ptr<AI_NavEdge>> m_arr_edges;
    std::vector<std::unique_ptr<AI_NavCorner>> m_arr_corners;
    nArray<AI_NavCorner*> m_arr_pathCorners;
    AI_TriangleGrid m_triangleGrid;
    AI_Graph m_graph;
    // Each path corner's visible list (by the corner's index, from
    // m_arr_sightStart[index] on) with the listed corners' points and
    // velocities side by side, for the block times of the search edges.
    struct SightLists
    {
        std::vector<size_t> start;
        std::vector<const AI_NavCorner*> corners;
        std::vector<float> x, z, vx, vz;
    };
    SightLists m_sights;
    unsigned m_u_build = 0;  // tells this build from every other one
    AroundLists m_arr_around;
    // By border vertex: its open side, counter-clockwise from the direction
    // of one border edge to the other's (unit directions and the edges'
    // lengths), wider than half a turn when `wide`.
    struct Wedge
    {
        double fromX = 0.0, fromY = 0.0, fromLength = 0.0, toX = 0.0, toY = 0.0, toLength = 0.0;
        bool wide = false;
    };
    std::vector<Wedge> m_arr_wedges;
    // By path corner and stretch of direction (see buildSightTable): where
    // its border edges start in m_arr_sightEdges, how near the nearest is and
    // from how far lines surely cross one.
    std::vector<int> m_arr_sightFirst;
    std::vector<int> m_arr_sightEdges;
    std::vector<float> m_arr_sightClear;
    std::vector<float> m_arr_sightBlocked;
    bool m_b_sightLines = false;  // the geometry may judge sight lines
    // Found on first use: by vertex the path corners it sees, by triangle whether its list is filled.
    mutable std::vector<std::vector<std::uint16_t>> m_arr_seenCorners;
    mutable std::vector<bool> m_arr_seenKnown;
    mutable std::vector<bool> m_arr_listed;
    // Search points this near their triangle's edges walk to every corner;
    // sight lines passing this near a border vertex, or shorter than this, are walked.
    float m_f_insideMargin = 0.0f;
    float m_f_sightMargin = 0.0f;
    float m_f_shortestSight = 0.0f;
    bool m_b_built = false;
    bool m_b_wideAgents = false;
};

template <class SeenByOther>
float AI_NavigationMesh::blockTime(const AI_NavCorner& a, const AI_NavCorner& b, const nArray<AI_NavCorner*>& listed,
                                   const SeenByOther& seenByOther, float enough)
{
    float best = AI_Geometry::INFINITE;
    for (const AI_NavCorner* c : listed) {
        if (!seenByOther(c))
            continue;
        const float t = collinearTime(a, b, *c);
        if (t < best && isBetweenAt(t, a, b, *c)) {
            best = t;
            if (best < enough)
                break;
        }
    }
    return best;
}

#endif
