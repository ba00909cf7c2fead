/*
 * Collects vertices, triangles and edges, then derives from them what path searches and walks
 * across the mesh use. Vertices come first, since triangles and edges name them by index, then
 * triangles, then edges, and build last. It turns border edges into corners, finds which path
 * corners see each other and links them in a graph whose edges carry a range of agent radii. The
 * radius is treated like time: corners and border lines move as it grows, and the functions ending
 * in Time return a radius. Point queries look up a triangle in the grid and step from neighbour to
 * neighbour.
 */
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_PathFollower.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cmath>

using namespace AI_Geometry;

namespace {

// Returns INVALID so that the add methods can report a failure and leave in one statement.
std::uint16_t warn(const char* text)
{
    n_warningbox("AI Message", text);
    return AI_NavigationMesh::INVALID;
}

}  // namespace

AI_NavigationMesh::AI_NavigationMesh() = default;

AI_NavigationMesh::~AI_NavigationMesh()
{
    // Unhangs the mesh's own edges and sets the pool counts to zero, so the graph's destructor has
    // nothing left to detach.
    m_graph.clearTemporary();
}

std::uint16_t AI_NavigationMesh::addVertex(const vector3& position)
{
    if (getVertexCount() >= MAX_ELEMENTS)
        return warn("Too many vertices! Maximum allowed number of vertices is 65535!");
    // Elements are held by unique pointers, so the raw pointers kept in triangles, edges and
    // corners stay valid while the arrays grow.
    auto vertex = std::make_unique<AI_NavVertex>();
    vertex->setPosition(position);
    vertex->index = getVertexCount();
    m_arr_vertices.push_back(std::move(vertex));
    return std::uint16_t(getVertexCount() - 1);
}

// The winding is not checked here, but AI_NavTriangle::contains depends on it: in x and z, (0,0),
// (0,1), (1,0) is the order it accepts, and the reverse rejects interior points.
std::uint16_t AI_NavigationMesh::addTriangle(std::uint16_t i0, std::uint16_t i1, std::uint16_t i2)
{
    if (getTriangleCount() >= MAX_ELEMENTS)
        return warn("Too many triangles! Maximum allowed number of triangles is 65535!");
    const int n = getVertexCount();
    if (i0 >= n || i1 >= n || i2 >= n)
        return warn("Unknown vertex number!");
    m_arr_triangles.push_back(std::make_unique<AI_NavTriangle>(
        m_arr_vertices[i0].get(), m_arr_vertices[i1].get(), m_arr_vertices[i2].get()));
    m_arr_triangles.back()->index = getTriangleCount() - 1;
    return std::uint16_t(getTriangleCount() - 1);
}

std::uint16_t AI_NavigationMesh::addEdge(std::uint16_t triangleA, std::uint16_t triangleB, std::uint16_t vertex0,
                                         std::uint16_t vertex1)
{
    if (getEdgeCount() >= MAX_ELEMENTS)
        return warn("Too many edges! Maximum allowed number of edges is 65535!");
    if (vertex0 >= getVertexCount() || vertex1 >= getVertexCount())
        return warn("Unknown vertex number!");
    // INVALID is a legal triangle number here: it means no triangle on that side, which makes the
    // edge a border edge.
    const auto knownTriangle = [this](std::uint16_t t) { return t == INVALID || t < getTriangleCount(); };
    if (!knownTriangle(triangleA) || !knownTriangle(triangleB))
        return warn("Unknown triangle number!");
    AI_NavTriangle* a = triangleA == INVALID ? nullptr : m_arr_triangles[triangleA].get();
    AI_NavTriangle* b = triangleB == INVALID ? nullptr : m_arr_triangles[triangleB].get();
    m_arr_edges.push_back(std::make_unique<AI_NavEdge>(a, b, m_arr_vertices[vertex0].get(), m_arr_vertices[vertex1].get()));
    AI_NavEdge* edge = m_arr_edges.back().get();
    edge->index = getEdgeCount() - 1;
    // The edge stays in the mesh even when a triangle is already full.
    for (AI_NavTriangle* side : {a, b})
        if (side && !side->attach(edge))
            return warn("Too many edges for one triangle! Each triangle must have exactly three edges.");
    return std::uint16_t(getEdgeCount() - 1);
}

bool AI_NavigationMesh::build()
{
    // Once built, further calls succeed without doing anything, so elements added later are not
    // worked in by calling build again.
    if (m_b_built)
        return true;
    // The order matters: visibility needs the corners and their velocities, and the graph needs
    // the visible lists and collapse radii. A bad border stops the build before any of that.
    if (!buildCorners())
        return false;
    buildVisibility();
    buildGraph();
    buildTriangleGrid();
    buildSightLists();
    m_b_built = true;
    return true;
}

// Each border edge must hand over to exactly one border edge starting at its end.
bool AI_NavigationMesh::buildCorners()
{
    // By vertex: the border edges starting there, in edge order (two are enough to tell).
    std::vector<std::vector<AI_NavEdge*>> starting(m_arr_vertices.size());
    for (const auto& s : m_arr_edges) {
        std::vector<AI_NavEdge*>& list = starting[size_t(s->vertex0->index)];
        // The cap is three, not two, because the count below skips r itself, which is in this list
        // if it starts at its own end. Two others still remain to show the fault.
        if (s->isBorder() && list.size() < 3)
            list.push_back(s.get());
    }
    for (const auto& r : m_arr_edges) {
        if (!r->isBorder())
            continue;
        AI_NavEdge* next = nullptr;
        int found = 0;
        for (AI_NavEdge* s : starting[size_t(r->vertex1->index)]) {
            if (s != r.get()) {
                next = s;
                ++found;
            }
        }
        // Zero means the border is open at this vertex; two or more means several border lines
        // touch there, so the successor would be ambiguous.
        if (found != 1) {
            warn("Wrong number of edges! Exactly two border edges can share one vertex.");
            return false;
        }
        auto corner = std::make_unique<AI_NavCorner>();
        corner->vertex = r->vertex1;
        corner->inEdge = r.get();
        corner->outEdge = next;
        // The unit bisector is divided by its share along one normal, so that each unit of radius
        // moves the corner one unit away from both lines. Normals (1,0) and (0,1) give u = (0.707,
        // 0.707), along = 0.707 and velocity (1,1); at radius 0.5 the corner has moved by (0.5,
        // 0.5).
        vector2 u(r->normal.x + next->normal.x, r->normal.y + next->normal.y);
        if (u.len() > EPSILON)
            u.norm();
        // A spike folding back on itself has no inward bisector: the corner stays put.
        const float along = u.dot(r->normal);
        corner->velocity = std::fabs(along) > EPSILON ? vector2(u.x / along, u.y / along) : vector2();
        // The normal points away from the front side, so a next edge that ends in front of this
        // one turns away from the inside. Such a corner juts into the walkable area, and paths
        // bend around it.
        corner->isPathCorner = r->isInFront(next->vertex1->point);
        r->vertex1->corner = corner.get();
        if (corner->isPathCorner) {
            // The index must equal the position in m_arr_pathCorners, because the flag arrays of
            // the later build steps are addressed by it. It is therefore read before the append.
            corner->index = m_arr_pathCorners.Size();
            m_arr_pathCorners.Append(corner.get());
        }
        m_arr_corners.push_back(std::move(corner));
    }
    return true;
}

// Only the path corners' own vertices count for the corners' lists, and
// the other border vertices only for the collapse radii; what the rest see
// is found when a search needs it (visibleFrom).
void AI_NavigationMesh::buildVisibility()
{
    m_arr_around.assign(m_arr_vertices.size(), {});
    for (const auto& t : m_arr_triangles) {
        for (AI_NavVertex* v : t->vertices) {
            // The opposite edge touches neither end at v. A walk that starts at v can only leave
            // through it, as the other two edges meet at v itself. A triangle lacking that edge
            // gets no entry and cannot start a walk.
            AI_NavEdge* opposite = nullptr;
            for (AI_NavEdge* e : t->edges)
                if (e && e->vertex0 != v && e->vertex1 != v)
                    opposite = e;
            if (opposite)
                m_arr_around[size_t(v->index)].push_back({t.get(), opposite});
        }
    }
    m_arr_seenCorners.assign(m_arr_vertices.size(), {});
    m_arr_seenKnown.assign(m_arr_vertices.size(), false);
    m_arr_listed.assign(m_arr_triangles.size(), false);
    m_b_sightLines = prepareSightLines();
    if (m_b_sightLines)
        buildSightTable();
    std::vector<AI_NavVertex*> pathVertices;
    EdgeOwners owners{std::vector<std::vector<const AI_NavVertex*>>(m_arr_edges.size()), {}};
    for (const auto& v : m_arr_vertices) {
        if (!v->corner)
            continue;
        for (const AI_NavEdge* e : {v->corner->inEdge, v->corner->outEdge}) {
            // Neighbouring corners share an edge, as the out-edge of one and the in-edge of the
            // next. The empty test lists it once in owners.edges while byEdge gathers each vertex
            // that owns it.
            if (owners.byEdge[size_t(e->index)].empty())
                owners.edges.push_back(e);
            owners.byEdge[size_t(e->index)].push_back(v.get());
        }
        if (v->corner->isPathCorner) {
            pathVertices.push_back(v.get());
            // The loop below completes the lists of these vertices, so they can be marked as known
            // already.
            m_arr_seenKnown[size_t(v->index)] = true;
        }
    }
    // Marks the corners already in a corner's list (the lists are
    // symmetric) and the path corners' vertices that see it.
    std::vector<int> listedFor(size_t(m_arr_pathCorners.Size()), -1);
    std::vector<int> seenFor(m_arr_vertices.size(), -1);
    for (int c = 0; c < m_arr_pathCorners.Size(); ++c) {
        AI_NavCorner* corner = m_arr_pathCorners[c];
        // Earlier rounds may have put corners into this list through the symmetric append.
        // Stamping them with c prevents a second entry, and since each round has its own number
        // the stamps need no clearing.
        for (AI_NavCorner* listed : corner->visibleCorners)
            listedFor[size_t(listed->index)] = c;
        for (AI_NavVertex* v : pathVertices) {
            if (!seesCorner(*v, *corner))
                continue;
            // seenFor and m_arr_seenCorners record only that v sees the corner, while
            // visibleCorners below joins the two both ways, even if just one direction succeeds.
            seenFor[size_t(v->index)] = c;
            m_arr_seenCorners[size_t(v->index)].push_back(std::uint16_t(c));
            AI_NavCorner* seen = v->corner;
            if (listedFor[size_t(seen->index)] != c) {
                listedFor[size_t(seen->index)] = c;
                seen->visibleCorners.Append(corner);
                corner->visibleCorners.Append(seen);
            }
        }
        // Must run within the round, because the stamps in seenFor hold for corner c only until
        // the next round overwrites them.
        findCollapseRadius(*corner, owners, seenFor);
    }
}

// The least meetTime over the corner's edge set: the in- and out-edges of
// the border vertices that see it, but its own. Tried from the least time
// on, so that only the owners of the first few are asked whether they see it.
void AI_NavigationMesh::findCollapseRadius(AI_NavCorner& corner, const EdgeOwners& owners,
                                           const std::vector<int>& seenFor) const
{
    std::vector<std::pair<float, const AI_NavEdge*>> candidates;
    for (const AI_NavEdge* e : owners.edges) {
        const AI_NavCorner* a = e->vertex0->corner;
        const AI_NavCorner* b = e->vertex1->corner;
        if (e == corner.inEdge || e == corner.outEdge || !a || !b)
            continue;
        const float t = meetTime(*e, corner);
        // isBetweenAt drops negative and infinite times, and also meetings with the edge's line
        // beyond its moved ends. If no candidate survives or is seen, the radius stays INFINITE.
        if (isBetweenAt(t, *a, *b, corner) && t < corner.collapseRadius)
            candidates.emplace_back(t, e);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [t, e] : candidates) {
        for (const AI_NavVertex* v : owners.byEdge[size_t(e->index)]) {
            // Path corners' vertices were already tested in this round, so their stamp answers;
            // the others are tested only now.
            const bool sees = v->corner->isPathCorner ? seenFor[size_t(v->index)] == corner.index : seesCorner(*v, corner);
            if (sees) {
                corner.collapseRadius = t;
                return;
            }
        }
    }
}

// Tries the triangles around the vertex in list order; the first walk that reaches the corner counts.
bool AI_NavigationMesh::walksToCorner(const AI_NavVertex& v, const AI_NavCorner& corner) const
{
    for (const Around& start : m_arr_around[size_t(v.index)])
        if (vertexWalk(v.point, corner.vertex, start.triangle, {{start.opposite}, 1}))
            return true;
    return false;
}

void AI_NavigationMesh::buildGraph()
{
    // All nodes must exist before the first edge is added, since a corner links to corners that
    // come later in the list.
    for (AI_NavCorner* corner : m_arr_pathCorners)
        corner->node = m_graph.addNode(corner);
    // Flags by path corner: seen by a, and linked to a before a's turn.
    std::vector<bool> seenByA(size_t(m_arr_pathCorners.Size()), false);
    std::vector<bool> linkedToA(seenByA.size(), false);
    const auto seen = [&seenByA](const AI_NavCorner* c) { return bool(seenByA[size_t(c->index)]); };
    for (AI_NavCorner* a : m_arr_pathCorners) {
        for (AI_NavCorner* c : a->visibleCorners)
            seenByA[size_t(c->index)] = true;
        // Edges already hanging here were added in the turns of earlier corners. Skipping their
        // far ends keeps each pair to a single edge.
        for (const AI_GraphEdge* edge : a->node->edges)
            linkedToA[size_t(edge->other(a->node)->corner->index)] = true;
        for (AI_NavCorner* b : a->visibleCorners) {
            if (linkedToA[size_t(b->index)])
                continue;
            // Both corners must be passable, so the larger time is the lower limit, and neither
            // may have collapsed, so the smaller radius caps the upper one. Pass times 0 and 0.4,
            // collapse radii 3 and 2 and a block time of 1.5 give an edge for radii 0.4 to 1.5.
            const float lo = n_max(passTime(*a, *b), passTime(*b, *a));
            const float collapse = n_min(a->collapseRadius, b->collapseRadius);
            if (lo >= collapse)
                continue;
            const float hi = n_min(blockTime(*a, *b, b->visibleCorners, seen), collapse);
            if (lo < hi)
                m_graph.addEdge(a->node, b->node, (a->vertex->position - b->vertex->position).len(), lo, hi, nullptr);
        }
        // Only the flags set for a are cleared, which costs the length of its lists instead of a
        // pass over all path corners.
        for (AI_NavCorner* c : a->visibleCorners)
            seenByA[size_t(c->index)] = false;
        for (const AI_GraphEdge* edge : a->node->edges)
            linkedToA[size_t(edge->other(a->node)->corner->index)] = false;
    }
}

void AI_NavigationMesh::buildTriangleGrid()
{
    m_triangleGrid.build(m_arr_triangles);
}

// The smallest radius from which y can be passed on the inner side of x.
float AI_NavigationMesh::passTime(const AI_NavCorner& x, const AI_NavCorner& y)
{
    const vector2& p = y.vertex->point;
    // A point already in front of one of x's edges needs no radius at all. Otherwise the smaller
    // meeting time that is not negative counts: -2 and 3 give 3, and INFINITE remains if neither
    // qualifies.
    if (x.inEdge->isInFront(p) || x.outEdge->isInFront(p))
        return 0.0f;
    float best = INFINITE;
    for (float m : {meetTime(*x.inEdge, y), meetTime(*x.outEdge, y)})
        if (m >= 0.0f && m < best)
            best = m;
    return best;
}

float AI_NavigationMesh::meetTime(const AI_NavEdge& e, const AI_NavCorner& c)
{
    const vector2& v0 = e.vertex0->point;
    const vector2& v1 = e.vertex1->point;
    const vector2& p = c.vertex->point;
    // The edge's line moves along its normal and the corner along its velocity, so den is how fast
    // the corner's side value changes. An edge from (0,0) to (1,0) has normal (0,-1); a corner at
    // (0.5,-4) with velocity (0,1) gives 4 / 2 = 2, where both stand at z = -2. A negative result
    // means they met before radius 0.
    const float den = (v0.y - v1.y) * (c.velocity.x - e.normal.x) - (v0.x - v1.x) * (c.velocity.y - e.normal.y);
    if (std::fabs(den) < EPSILON)
        return INFINITE;
    return ((v0.x - v1.x) * (p.y - v1.y) - (v0.y - v1.y) * (p.x - v1.x)) / den;
}

bool AI_NavigationMesh::isBetweenAt(float r, const AI_NavCorner& a, const AI_NavCorner& b, const AI_NavCorner& c)
{
    // meetTime returns INFINITE when the two never meet; the tolerance of 1 allows for rounding at
    // that size.
    if (r < 0.0f || std::fabs(r - INFINITE) < 1.0f)
        return false;
    const vector2 pa = a.at(r), pb = b.at(r), pc = c.at(r);
    const vector2 d(pb.x - pa.x, pb.y - pa.y);
    // Dividing along the longer axis avoids a tiny divisor when the segment runs nearly parallel
    // to the other axis.
    const float s = std::fabs(d.x) > std::fabs(d.y) ? (pc.x - pa.x) / d.x : (pc.y - pa.y) / d.y;
    return s >= -EPSILON && s <= 1.0f + EPSILON;
}

float AI_NavigationMesh::collinearTime(const AI_NavCorner& a, const AI_NavCorner& b, const AI_NavCorner& c)
{
    const vector2& bp = b.vertex->point;
    // Positions and velocities are taken relative to b, which leaves only a and c to move.
    return collinearTimeOf(a.vertex->point.x - bp.x, a.vertex->point.y - bp.y, a.velocity.x - b.velocity.x,
                           a.velocity.y - b.velocity.y, c.vertex->point.x - bp.x, c.vertex->point.y - bp.y,
                           c.velocity.x - b.velocity.x, c.velocity.y - b.velocity.y);
}

AI_NavigationMesh::Candidates AI_NavigationMesh::allEdges(const AI_NavTriangle* triangle)
{
    return {{triangle->edges[0], triangle->edges[1], triangle->edges[2]}, 3};
}

bool AI_NavigationMesh::crosses(const vector2& o, const vector2& d, const AI_NavEdge& edge, float& t)
{
    const vector2& f = edge.direction;
    const float den = d.y * f.x - f.y * d.x;
    // Parallel lines give no crossing, and t is then left untouched. Otherwise t runs along the
    // segment and u along the edge: from (0,0) by (4,0), an edge from (1,-1) by (0,2) gives t =
    // 0.25 and u = 0.5.
    if (std::fabs(den) < EPSILON)
        return false;
    const float dx = edge.origin.x - o.x, dz = edge.origin.y - o.y;
    t = (f.x * dz - f.y * dx) / den;
    const float u = (d.x * dz - d.y * dx) / den;
    const auto inside = [](float v) { return v >= -EPSILON && v <= 1.0f + EPSILON; };
    return inside(t) && inside(u);
}

// From triangle to triangle along the segment, at most as many steps as
// there are triangles. `reached` is asked before each step; a crossed border
// edge ends the walk (its segment parameter into borderT).
template <class Reached>
AI_NavigationMesh::WalkEnd AI_NavigationMesh::walk(const vector2& from, const vector2& to, AI_NavTriangle* triangle,
                                                   Candidates candidates, const Reached& reached, float* borderT) const
{
    const vector2 delta(to.x - from.x, to.y - from.y);
    for (int step = 0; step < getTriangleCount(); ++step) {
        if (reached(triangle, candidates))
            return WalkEnd::REACHED;
        AI_NavEdge* best = nullptr;
        float bestT = 0.0f;
        for (int i = 0; i < candidates.count; ++i) {
            AI_NavEdge* edge = candidates.edges[i];
            float t = 0.0f;
            if (!edge || !crosses(from, delta, *edge, t))
                continue;
            // A crossed border edge ends the walk at once, whatever the other candidates would
            // give.
            if (edge->isBorder()) {
                if (borderT)
                    *borderT = t;
                return WalkEnd::BORDER;
            }
            // The crossing farthest along the segment is the way out. Starting from 0 ignores
            // inner edges touched only at the start point.
            if (t > bestT) {
                best = edge;
                bestT = t;
            }
        }
        AI_NavTriangle* next = best ? best->otherSide(triangle) : nullptr;
        if (!next || next == triangle)
            return WalkEnd::STUCK;
        triangle = next;
        candidates.count = 0;
        // The edge just crossed is left out, or the walk could find it again and turn back.
        for (AI_NavEdge* e : triangle->edges)
            if (e != best)
                candidates.edges[candidates.count++] = e;
    }
    return WalkEnd::STUCK;
}

bool AI_NavigationMesh::vertexWalk(const vector2& from, const AI_NavVertex* target, AI_NavTriangle* triangle,
                                   Candidates candidates) const
{
    // A vertex counts as reached when a candidate edge ends at it, so a target in the first
    // triangle is found before any step.
    const auto reached = [target](const AI_NavTriangle*, const Candidates& c) {
        for (int i = 0; i < c.count; ++i)
            if (c.edges[i] && (c.edges[i]->vertex0 == target || c.edges[i]->vertex1 == target))
                return true;
        return false;
    };
    return walk(from, target->point, triangle, candidates, reached, nullptr) == WalkEnd::REACHED;
}

AI_NavTriangle* AI_NavigationMesh::findTriangle(const vector3& point) const
{
    return m_triangleGrid.find(point);
}

bool AI_NavigationMesh::isAccessible(const vector3& from, const vector3& to) const
{
    AI_NavTriangle* start = findTriangle(from);
    const AI_NavTriangle* goal = findTriangle(to);
    if (!start || !goal)
        return false;
    return triangleWalk(vector2(from.x, from.z), vector2(to.x, to.z), start, goal);
}

// Tests the target before each step, so a walk inside one triangle succeeds at once.
bool AI_NavigationMesh::triangleWalk(const vector2& from, const vector2& to, AI_NavTriangle* start,
                                     const AI_NavTriangle* target) const
{
    const auto reached = [target](const AI_NavTriangle* t, const Candidates&) { return t == target; };
    return walk(from, to, start, allEdges(start), reached, nullptr) == WalkEnd::REACHED;
}

bool AI_NavigationMesh::raycastToBorder(const vector3& from, const vector3& to, float& distance) const
{
    AI_NavTriangle* start = findTriangle(from);
    if (!start) {
        // Two results go with false: distance 0 when the start lies off the mesh, INFINITE when
        // the segment meets no border.
        distance = 0.0f;
        return false;
    }
    distance = INFINITE;
    const vector2 a(from.x, from.z), b(to.x, to.z);
    const auto never = [](const AI_NavTriangle*, const Candidates&) { return false; };
    float t = 0.0f;
    if (walk(a, b, start, allEdges(start), never, &t) != WalkEnd::BORDER)
        return false;
    // t is a fraction of the segment, so it is scaled by the length in x and z: 0.25 of a segment
    // 8 long gives 2.
    distance = t * vector2(b.x - a.x, b.y - a.y).len();
    return true;
}
