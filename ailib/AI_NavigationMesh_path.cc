// Path search over the corner graph: the direct way when start and goal see
// each other, else a best-first search through the path corners.
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_PathFollower.h"
#include <bit>
#include <cmath>
#include <cstdint>

using namespace AI_Geometry;

bool AI_NavigationMesh::findPath(AI_PathFollower& follower) const
{
    AI_NavCorner& start = follower.m_startCorner;
    AI_NavCorner& goal = follower.m_goalCorner;
    follower.m_arr_seenBy.assign(size_t(m_arr_pathCorners.Size()), 0);
    for (AI_NavCorner* pseudo : {&start, &goal}) {
        pseudo->node = nullptr;
        pseudo->visibleCorners.Reset();
    }
    follower.m_b_straight = false;

    AI_NavTriangle* startTriangle = findTriangle(follower.m_startPoint.position);
    const bool knownGoal = knowsGoal(follower);
    AI_NavTriangle* goalTriangle = knownGoal ? follower.m_goalSight.triangle : findTriangle(follower.m_goalPoint.position);
    if (!startTriangle || !goalTriangle)
        return false;
    collectVisible(follower, start, startTriangle);
    if (!knownGoal)
        seeGoal(follower, goalTriangle);
    for (AI_NavCorner* corner : follower.m_goalSight.visible) {
        goal.visibleCorners.Append(corner);
        follower.m_arr_seenBy[size_t(corner->index)] |= follower.seenBit(goal);
    }

    if (triangleWalk(start.vertex->point, goal.vertex->point, startTriangle, goalTriangle) &&
        (!m_b_wideAgents || directBlockRadius(follower) + EPSILON >= follower.m_f_radius)) {
        follower.m_b_straight = true;
        return true;
    }

    AI_Graph& graph = follower.m_graph;
    graph.clearTemporary();
    graph.setBaseIndex(m_graph.getNodeCount());
    follower.m_f_searchRadius = m_b_wideAgents ? follower.m_f_radius : 0.0f;
    start.node = follower.m_ptr_start = graph.addNode(&start);
    goal.node = follower.m_ptr_goal = graph.addNode(&goal);
    connectTemporary(follower, start);
    connectTemporary(follower, goal);
    return follower.search();
}

namespace {

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

bool AI_NavigationMesh::knowsGoal(const AI_PathFollower& follower) const
{
    const AI_PathFollower::GoalSight& known = follower.m_goalSight;
    const vector3& p = follower.m_goalPoint.position;
    return known.mesh == this && known.build == m_u_build && sameBits(known.point.x, p.x) &&
           sameBits(known.point.y, p.y) && sameBits(known.point.z, p.z);
}

// Walks from the new goal to the corners in sight and keeps what it found.
void AI_NavigationMesh::seeGoal(AI_PathFollower& follower, AI_NavTriangle* triangle) const
{
    AI_NavCorner& goal = follower.m_goalCorner;
    collectVisible(follower, goal, triangle);
    AI_PathFollower::GoalSight& known = follower.m_goalSight;
    known.mesh = this;
    known.build = m_u_build;
    known.point = follower.m_goalPoint.position;
    known.triangle = triangle;
    known.visible.assign(goal.visibleCorners.begin(), goal.visibleCorners.end());
    known.edgesKnown = false;
    goal.visibleCorners.Reset();
}

// The triangle's list holds no corner twice, so neither does the pseudo
// corner's. From well inside a triangle, lines that the geometry can judge need no walk.
void AI_NavigationMesh::collectVisible(AI_PathFollower& follower, AI_NavCorner& pseudo, AI_NavTriangle* triangle) const
{
    const std::uint8_t bit = follower.seenBit(pseudo);
    const vector2& from = pseudo.vertex->point;
    const bool inside = isWellInside(*triangle, from);
    for (AI_NavCorner* corner : visibleFrom(*triangle)) {
        const Sight sight = inside ? sightOf(*corner, from, nullptr) : Sight::UNSURE;
        if (sight == Sight::SEES ||
            (sight == Sight::UNSURE && vertexWalk(from, corner->vertex, triangle, allEdges(triangle)))) {
            pseudo.visibleCorners.Append(corner);
            follower.m_arr_seenBy[size_t(corner->index)] |= bit;
        }
    }
}

// The smallest radius at which a corner seen from both ends moves onto the
// straight line between start and goal.
float AI_NavigationMesh::directBlockRadius(const AI_PathFollower& follower)
{
    const AI_NavCorner& start = follower.m_startCorner;
    const AI_NavCorner& goal = follower.m_goalCorner;
    const vector2& s = start.vertex->point;
    const vector2& g = goal.vertex->point;
    float best = INFINITE;
    for (AI_NavCorner* c : start.visibleCorners) {
        if (!follower.isSeenBy(goal, c))
            continue;
        const vector2& p = c->vertex->point;
        const float den = (s.y - g.y) * c->velocity.x - (s.x - g.x) * c->velocity.y;
        const float t =
            std::fabs(den) < EPSILON ? INFINITE : ((s.x - g.x) * (p.y - g.y) - (s.y - g.y) * (p.x - g.x)) / den;
        if (t < best && isBetweenAt(t, start, goal, *c))
            best = t;
    }
    return best;
}

// Only the edges that the search can take (lo <= search radius <= hi) are
// made: it would skip the others. The goal's stay known for the next search.
void AI_NavigationMesh::connectTemporary(AI_PathFollower& follower, AI_NavCorner& pseudo) const
{
    const bool wide = m_b_wideAgents;
    const float radius = follower.m_f_searchRadius;
    AI_PathFollower::GoalSight& known = follower.m_goalSight;
    const bool isStart = &pseudo == &follower.m_startCorner;
    std::vector<AI_PathFollower::TemporaryEdge>& edges = isStart ? follower.m_arr_startEdges : known.edges;
    if (isStart || !known.edgesKnown || !sameBits(known.radius, radius) || known.wide != wide) {
        edges.clear();
        findTemporary(follower, pseudo, edges);
        if (!isStart) {
            known.edgesKnown = true;
            known.radius = radius;
            known.wide = wide;
        }
    }
    for (const AI_PathFollower::TemporaryEdge& e : edges)
        follower.m_graph.addEdge(pseudo.node, e.corner->node, e.length, e.lo, e.hi, &follower.m_graph);
}

void AI_NavigationMesh::findTemporary(AI_PathFollower& follower, AI_NavCorner& pseudo,
                                      std::vector<AI_PathFollower::TemporaryEdge>& out) const
{
    const bool wide = m_b_wideAgents;
    const float radius = follower.m_f_searchRadius;
    for (AI_NavCorner* x : pseudo.visibleCorners) {
        float lo = 0.0f, hi = INFINITE;
        if (wide) {
            lo = n_min(meetTime(*x->inEdge, pseudo), meetTime(*x->outEdge, pseudo));
            // The collapse alone already closes the interval, or leaves the radius out.
            if (!(lo <= radius) || lo >= x->collapseRadius || radius > x->collapseRadius)
                continue;
            // A blocking corner below the radius is enough to leave the edge out.
            hi = n_min(searchBlockTime(follower, pseudo, *x, radius), x->collapseRadius);
            if (!(lo < hi) || radius > hi)
                continue;
        } else if (!x->inEdge->isInFront(pseudo.vertex->point) && !x->outEdge->isInFront(pseudo.vertex->point)) {
            continue;
        }
        out.push_back({x, (pseudo.vertex->position - x->vertex->position).len(), lo, hi});
    }
}

void AI_NavigationMesh::buildSightLists()
{
    static unsigned builds = 0;
    m_u_build = ++builds;
    m_sights.start.assign(1, 0);
    for (const AI_NavCorner* corner : m_arr_pathCorners) {
        for (const AI_NavCorner* c : corner->visibleCorners) {
            m_sights.corners.push_back(c);
            m_sights.x.push_back(c->vertex->point.x);
            m_sights.z.push_back(c->vertex->point.y);
            m_sights.vx.push_back(c->velocity.x);
            m_sights.vz.push_back(c->velocity.y);
        }
        m_sights.start.push_back(m_sights.corners.size());
    }
}

// blockTime(pseudo, x, x's list, seen by the pseudo-corner), with the
// collinear times of all of x's list worked out first in one plain loop.
float AI_NavigationMesh::searchBlockTime(AI_PathFollower& follower, const AI_NavCorner& pseudo, const AI_NavCorner& x,
                                         float enough) const
{
    const size_t first = m_sights.start[size_t(x.index)];
    const size_t count = m_sights.start[size_t(x.index) + 1] - first;
    follower.m_arr_times.resize(count);
    float* times = follower.m_arr_times.data();
    const float bx = x.vertex->point.x, bz = x.vertex->point.y, bvx = x.velocity.x, bvz = x.velocity.y;
    const float ax = pseudo.vertex->point.x - bx, az = pseudo.vertex->point.y - bz;
    const float avx = pseudo.velocity.x - bvx, avz = pseudo.velocity.y - bvz;
    const float* px = m_sights.x.data() + first;
    const float* pz = m_sights.z.data() + first;
    const float* vx = m_sights.vx.data() + first;
    const float* vz = m_sights.vz.data() + first;
    for (size_t i = 0; i < count; ++i)
        times[i] = collinearTimeOf(ax, az, avx, avz, px[i] - bx, pz[i] - bz, vx[i] - bvx, vz[i] - bvz);
    float best = INFINITE;
    for (size_t i = 0; i < count; ++i) {
        const AI_NavCorner* c = m_sights.corners[first + i];
        if (times[i] < best && follower.isSeenBy(pseudo, c) && isBetweenAt(times[i], pseudo, x, *c)) {
            best = times[i];
            if (best < enough)
                break;
        }
    }
    return best;
}
