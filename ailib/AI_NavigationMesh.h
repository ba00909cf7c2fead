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
    // A wedge of sight lines from a corner entering a triangle, as angles
    // round the corner. The loose interval holds every line a walk might
    // follow through here, the safe one those that a walk surely follows.
    struct Window
    {
        AI_NavTriangle* triangle;
        const AI_NavEdge* entry;
        double looseLo, looseHi, safeLo, safeHi;
    };
    struct Sweep
    {
        double margin = 0.0;    // border vertices nearer a sight line than this leave it to a walk
        double shortest = 0.0;  // and so do sight lines shorter than this
        double sourceX = 0.0, sourceY = 0.0, baseX = 0.0, baseY = 0.0;
        // By vertex: what the sweep found, and the angle, distance and margin seen from the corner.
        std::vector<std::uint8_t> state;
        std::vector<double> angle, distance, angleMargin;
        std::vector<int> touched;
        std::vector<Window> queue;
        size_t taken = 0;  // windows worked on so far
        // The safe windows, chained by triangle, and per triangle reached the
        // widest stretch they join into.
        struct Cover
        {
            AI_NavTriangle* triangle;
            double lo, hi;
            int next;
        };
        std::vector<Cover> covers;
        std::vector<int> firstCover, coverSweep;  // by triangle
        std::vector<AI_NavTriangle*> coveredTriangles;
        std::vector<Cover> covered;
        std::vector<Cover> joining;
        // By side of an edge (2 x index, +1 entering triangle B): the last
        // window queued there and the sweep that queued it.
        std::vector<size_t> waiting;
        std::vector<int> waitingSweep;
        int number = 0;
    };

    template <class Reached>
    WalkEnd walk(const vector2& from, const vector2& to, AI_NavTriangle* triangle, Candidates candidates,
                 const Reached& reached, float* borderT) const;
    static Candidates allEdges(const AI_NavTriangle* triangle);
    static bool crosses(const vector2& origin, const vector2& delta, const AI_NavEdge& edge, float& t);
    bool triangleWalk(const vector2& from, const vector2& to, AI_NavTriangle* start, const AI_NavTriangle* target) const;
    bool vertexWalk(const vector2& from, const AI_NavVertex* target, AI_NavTriangle* triangle,
                    Candidates candidates) const;

    bool buildCorners();
    using EdgeSets = std::vector<std::vector<AI_NavEdge*>>;  // by path corner
    void buildVisibility(EdgeSets& edgeSets);
    bool seesCorner(int vertex, const AI_NavCorner& corner, const AroundLists& around) const;
    bool prepareSweep(Sweep& sweep);
    bool sweepFrom(const AI_NavCorner& corner, const AroundLists& around, Sweep& sweep, std::vector<int>& seers) const;
    void findCovered(Sweep& sweep) const;
    bool isWellInside(const AI_NavTriangle& triangle, const vector2& p) const;
    bool seesSurely(const AI_NavTriangle& triangle, int entry, const vector2& p) const;
    void pushWindow(const Window& from, const AI_NavEdge* edge, Sweep& sweep) const;
    // What a sweep knows of a vertex: untouched, touched but unseen, seen on an unsure line, seen.
    enum : std::uint8_t { UNTOUCHED = 0, UNSEEN = 1, UNSURE = 2, SEES = 3 };
    void see(const AI_NavVertex* v, std::uint8_t state, Sweep& sweep) const;
    static size_t sideOf(const AI_NavTriangle* triangle, const AI_NavEdge* edge);
    void buildCollapseRadii(const EdgeSets& edgeSets);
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
    // Points this near a triangle's edges, or this near a corner, walk to it.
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
