// Path search over the corner graph: the direct way when start and goal see
// each other, else a best-first search through the path corners.
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_PathFollower.h"
#include <cmath>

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
    AI_NavTriangle* goalTriangle = findTriangle(follower.m_goalPoint.position);
    if (!startTriangle || !goalTriangle)
        return false;
    collectVisible(follower, start, startTriangle);
    collectVisible(follower, goal, goalTriangle);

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
    connectTemporary(follower, start, m_b_wideAgents);
    connectTemporary(follower, goal, m_b_wideAgents);
    return follower.search();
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

void AI_NavigationMesh::connectTemporary(AI_PathFollower& follower, AI_NavCorner& pseudo, bool wide)
{
    const auto seenByPseudo = [&follower, &pseudo](const AI_NavCorner* c) { return follower.isSeenBy(pseudo, c); };
    for (AI_NavCorner* x : pseudo.visibleCorners) {
        float lo = 0.0f, hi = INFINITE;
        if (wide) {
            lo = n_min(meetTime(*x->inEdge, pseudo), meetTime(*x->outEdge, pseudo));
            // The collapse alone already closes the interval: no need to look for blocking corners.
            if (lo >= x->collapseRadius)
                continue;
            hi = n_min(blockTime(pseudo, *x, x->visibleCorners, seenByPseudo), x->collapseRadius);
            if (!(lo < hi))
                continue;
        } else if (!x->inEdge->isInFront(pseudo.vertex->point) && !x->outEdge->isInFront(pseudo.vertex->point)) {
            continue;
        }
        const float length = (pseudo.vertex->position - x->vertex->position).len();
        follower.m_graph.addEdge(pseudo.node, x->node, length, lo, hi, &follower.m_graph);
    }
}
