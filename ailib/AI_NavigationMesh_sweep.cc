// Corner visibility for the build without a walk from every vertex: a sweep
// of sight lines from the corner through the triangles, split at every
// vertex, finds the vertices that see it. A walk along a line that keeps
// clear of the border vertices has the same outcome as the geometry;
// lines passing near one, and a mesh whose shape makes that unsure, are
// left to the walks themselves.
#include "ailib/AI_NavigationMesh.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

namespace {



bool isConsistent(const AI_NavTriangle& t)
{
    for (int i = 0; i < 3; ++i) {
        const AI_NavEdge* e = t.edges[i];
        if (!e || e == t.edges[(i + 1) % 3] || (e->triangleA != &t && e->triangleB != &t) || e->otherSide(&t) == &t)
            return false;
        int ends = 0;
        for (const AI_NavVertex* v : t.vertices)
            ends += (v == e->vertex0) + (v == e->vertex1);
        if (ends != 2 || e->vertex0 == e->vertex1)
            return false;
    }
    return t.vertices[0] != t.vertices[1] && t.vertices[1] != t.vertices[2] && t.vertices[2] != t.vertices[0];
}

}  // namespace

// The walks' tolerances are 0.00001 of the edge and of the line; the sweep
// keeps a hundred times that from them, and it needs triangles that are no
// slivers.
bool AI_NavigationMesh::prepareSweep(Sweep& sweep)
{
    double longest = 0.0, farthest = 0.0, lowest = std::numeric_limits<double>::max();
    vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (const auto& t : m_arr_triangles) {
        if (!isConsistent(*t))
            return false;
        double side = 0.0;
        for (int i = 0; i < 3; ++i) {
            const vector2& a = t->vertices[i]->point;
            const vector2& b = t->vertices[(i + 1) % 3]->point;
            side = std::max(side, std::hypot(double(b.x) - a.x, double(b.y) - a.y));
            farthest = std::max({farthest, std::fabs(double(a.x)), std::fabs(double(a.y))});
            lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y));
            hi.set(std::max(hi.x, a.x), std::max(hi.y, a.y));
        }
        const vector2& a = t->vertices[0]->point;
        const vector2& b = t->vertices[1]->point;
        const vector2& c = t->vertices[2]->point;
        const double area2 = std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
        longest = std::max(longest, side);
        lowest = std::min(lowest, side > 0.0 ? area2 / side : 0.0);
    }
    if (!std::isfinite(farthest) || m_arr_triangles.empty())
        return false;
    const double diameter = std::hypot(double(hi.x) - lo.x, double(hi.y) - lo.y);
    if (!(lowest > 0.001 * std::max(1.0, diameter)))
        return false;
    sweep.margin = 0.0001 * std::max({1.0, longest, farthest / 10.0});
    sweep.shortest = 0.00005 / sweep.margin;
    m_f_insideMargin = float(std::max(sweep.margin, 0.0001 * diameter));
    m_f_sightMargin = float(sweep.margin);
    m_f_shortestSight = float(sweep.shortest);
    const size_t count = m_arr_vertices.size();
    sweep.state.assign(count, UNTOUCHED);
    sweep.angle.assign(count, 0.0);
    sweep.distance.assign(count, 0.0);
    sweep.angleMargin.assign(count, 0.0);
    sweep.waiting.assign(2 * m_arr_edges.size(), 0);
    sweep.waitingSweep.assign(2 * m_arr_edges.size(), 0);
    sweep.firstCover.assign(m_arr_triangles.size(), -1);
    sweep.coverSweep.assign(m_arr_triangles.size(), 0);
    return true;
}

// Fills `seers` with the vertices that see the corner, in index order; false
// when the sweep gave up (the caller walks from every vertex then).
bool AI_NavigationMesh::sweepFrom(const AI_NavCorner& corner, const AroundLists& around, Sweep& sweep,
                                  std::vector<int>& seers) const
{
    // Angles count from the corner's inward direction, the middle of its open side.
    const double reach = std::hypot(double(corner.velocity.x), double(corner.velocity.y));
    if (!(reach > AI_Geometry::EPSILON))
        return false;
    const AI_NavVertex* source = corner.vertex;
    sweep.sourceX = source->point.x;
    sweep.sourceY = source->point.y;
    sweep.baseX = corner.velocity.x / reach;
    sweep.baseY = corner.velocity.y / reach;
    sweep.queue.clear();
    sweep.covers.clear();
    sweep.coveredTriangles.clear();
    sweep.covered.clear();
    sweep.taken = 0;
    ++sweep.number;
    // The corner's own triangles see it at once.
    const double open = std::numeric_limits<double>::infinity();
    for (const Around& a : around[size_t(source->index)]) {
        for (const AI_NavVertex* v : a.triangle->vertices)
            if (v != source)
                see(v, SEES, sweep);
        pushWindow(Window{a.triangle, nullptr, -open, open, -open, open}, a.opposite, sweep);
    }
    const size_t limit = 64 * m_arr_triangles.size() + 64;
    bool complete = true;
    for (size_t next = 0; next < sweep.queue.size(); ++next) {
        if (next >= limit) {
            complete = false;
            break;
        }
        const Window w = sweep.queue[next];
        sweep.taken = next + 1;
        if (w.safeLo <= w.safeHi) {
            const size_t t = size_t(w.triangle->index);
            if (sweep.coverSweep[t] != sweep.number) {
                sweep.coverSweep[t] = sweep.number;
                sweep.firstCover[t] = -1;
                sweep.coveredTriangles.push_back(w.triangle);
            }
            sweep.covers.push_back({w.triangle, w.safeLo, w.safeHi, sweep.firstCover[t]});
            sweep.firstCover[t] = int(sweep.covers.size()) - 1;
        }
        const AI_NavVertex* apex = nullptr;
        for (const AI_NavVertex* v : w.triangle->vertices)
            if (v != w.entry->vertex0 && v != w.entry->vertex1)
                apex = v;
        if (apex != source) {
            see(apex, UNSEEN, sweep);
            const double angle = sweep.angle[size_t(apex->index)];
            if (angle >= w.safeLo && angle <= w.safeHi && sweep.distance[size_t(apex->index)] >= sweep.shortest)
                see(apex, SEES, sweep);
            else if (angle >= w.looseLo && angle <= w.looseHi)
                see(apex, UNSURE, sweep);
        }
        for (const AI_NavEdge* e : w.triangle->edges)
            if (e != w.entry)
                pushWindow(w, e, sweep);
    }
    for (int v : sweep.touched) {
        const std::uint8_t state = sweep.state[size_t(v)];
        if (complete && (state == SEES || (state == UNSURE && seesCorner(v, corner, around))))
            seers.push_back(v);
        sweep.state[size_t(v)] = UNTOUCHED;
    }
    if (complete)
        findCovered(sweep);
    sweep.touched.clear();
    std::sort(seers.begin(), seers.end());
    return complete;
}

// By triangle, the widest stretch of angles that the safe windows into it
// cover without a gap, but for the margins round its own border vertices:
// searches test those themselves (seesSurely).
void AI_NavigationMesh::findCovered(Sweep& sweep) const
{
    std::vector<Sweep::Cover>& joining = sweep.joining;
    for (AI_NavTriangle* triangle : sweep.coveredTriangles) {
        joining.clear();
        for (int at = sweep.firstCover[size_t(triangle->index)]; at >= 0; at = sweep.covers[size_t(at)].next)
            joining.push_back(sweep.covers[size_t(at)]);
        for (const AI_NavVertex* v : triangle->vertices) {
            const size_t at = size_t(v->index);
            if (v->corner)
                joining.push_back({triangle, sweep.angle[at] - sweep.angleMargin[at], sweep.angle[at] + sweep.angleMargin[at], -1});
        }
        std::sort(joining.begin(), joining.end(), [](const Sweep::Cover& a, const Sweep::Cover& b) { return a.lo < b.lo; });
        Sweep::Cover best{triangle, 1.0, 0.0, -1};
        Sweep::Cover run = joining.front();
        for (const Sweep::Cover& cover : joining) {
            if (cover.lo > run.hi)
                run = cover;
            run.hi = std::max(run.hi, cover.hi);
            if (best.lo > best.hi || run.hi - run.lo > best.hi - best.lo)
                best = run;
        }
        sweep.covered.push_back(best);
    }
}

// True when the line from p to the triangle's visible corner number `entry`
// lies in the stretch found by the build and keeps clear of the triangle's
// own border vertices, so that a walk along it surely reaches the corner.
bool AI_NavigationMesh::seesSurely(const AI_NavTriangle& triangle, int entry, const vector2& p) const
{
    const AI_NavTriangle::SureSight& sight = triangle.sureSights[size_t(entry)];
    if (!(sight.lo <= sight.hi))
        return false;
    const AI_NavCorner& corner = *triangle.visibleCorners[entry];
    const vector2& c = corner.vertex->point;
    const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
    const double length = std::hypot(dx, dy);
    const double reach = std::hypot(double(corner.velocity.x), double(corner.velocity.y));
    if (!(length >= m_f_shortestSight) || !(reach > AI_Geometry::EPSILON))
        return false;
    const double bx = corner.velocity.x / reach, by = corner.velocity.y / reach;
    const double angle = std::atan2(bx * dy - by * dx, bx * dx + by * dy);
    if (!(angle >= sight.lo && angle <= sight.hi))
        return false;
    for (const AI_NavVertex* v : triangle.vertices)
        if (v->corner && !(std::fabs(dx * (double(v->point.y) - c.y) - dy * (double(v->point.x) - c.x)) > m_f_sightMargin * length))
            return false;
    return true;
}

bool AI_NavigationMesh::isWellInside(const AI_NavTriangle& triangle, const vector2& p) const
{
    for (int i = 0; i < 3; ++i) {
        const vector2& a = triangle.vertices[i]->point;
        const vector2& b = triangle.vertices[(i + 1) % 3]->point;
        const float side = (a.y - b.y) * (p.x - b.x) - (a.x - b.x) * (p.y - b.y);
        if (!(side < -m_f_insideMargin * std::hypot(a.x - b.x, a.y - b.y)))
            return false;
    }
    return true;
}

// Raises the vertex's state; the first touch also measures it from the corner.
void AI_NavigationMesh::see(const AI_NavVertex* v, std::uint8_t state, Sweep& sweep) const
{
    const size_t i = size_t(v->index);
    if (sweep.state[i] == UNTOUCHED) {
        sweep.touched.push_back(v->index);
        const double dx = double(v->point.x) - sweep.sourceX, dy = double(v->point.y) - sweep.sourceY;
        sweep.angle[i] = std::atan2(sweep.baseX * dy - sweep.baseY * dx, sweep.baseX * dx + sweep.baseY * dy);
        sweep.distance[i] = std::hypot(dx, dy);
        sweep.angleMargin[i] = !v->corner ? 0.0
                               : sweep.distance[i] > sweep.margin ? std::asin(sweep.margin / sweep.distance[i])
                                                                  : M_PI;
        sweep.state[i] = UNSEEN;
    }
    sweep.state[i] = std::max(sweep.state[i], state);
}

size_t AI_NavigationMesh::sideOf(const AI_NavTriangle* triangle, const AI_NavEdge* edge)
{
    return size_t(edge->index) * 2 + (triangle == edge->triangleA ? 0 : 1);
}

// Narrows the window to the lines that cross `edge` and queues the triangle
// beyond it, joined to a queued window there that it borders; a border edge
// ends the lines.
void AI_NavigationMesh::pushWindow(const Window& from, const AI_NavEdge* edge, Sweep& sweep) const
{
    if (edge->isBorder())
        return;
    see(edge->vertex0, UNSEEN, sweep);
    see(edge->vertex1, UNSEEN, sweep);
    size_t low = size_t(edge->vertex0->index), high = size_t(edge->vertex1->index);
    if (sweep.angle[low] > sweep.angle[high])
        std::swap(low, high);
    // An edge spanning more than half a turn passes behind the corner: no line of the window meets it.
    if (sweep.angle[high] - sweep.angle[low] > M_PI)
        return;
    Window next{edge->otherSide(from.triangle), edge,
                std::max(from.looseLo, sweep.angle[low] - sweep.angleMargin[low]),
                std::min(from.looseHi, sweep.angle[high] + sweep.angleMargin[high]),
                std::max(from.safeLo, sweep.angle[low] + sweep.angleMargin[low]),
                std::min(from.safeHi, sweep.angle[high] - sweep.angleMargin[high])};
    // A line through an inner vertex goes on in both windows beside it; an
    // empty window would follow it a second time.
    if (!(next.looseLo < next.looseHi))
        return;
    // Windows already taken from the queue lie before the one being worked on.
    const size_t side = sideOf(next.triangle, edge);
    if (sweep.waitingSweep[side] == sweep.number && sweep.waiting[side] >= sweep.taken) {
        Window& queued = sweep.queue[sweep.waiting[side]];
        const bool noSafe = !(next.safeLo <= next.safeHi), queuedNoSafe = !(queued.safeLo <= queued.safeHi);
        const bool touching = next.looseLo <= queued.looseHi && queued.looseLo <= next.looseHi;
        const bool safeJoins = noSafe || queuedNoSafe || (next.safeLo <= queued.safeHi && queued.safeLo <= next.safeHi);
        if (touching && safeJoins) {
            queued.looseLo = std::min(queued.looseLo, next.looseLo);
            queued.looseHi = std::max(queued.looseHi, next.looseHi);
            if (queuedNoSafe) {
                queued.safeLo = next.safeLo;
                queued.safeHi = next.safeHi;
            } else if (!noSafe) {
                queued.safeLo = std::min(queued.safeLo, next.safeLo);
                queued.safeHi = std::max(queued.safeHi, next.safeHi);
            }
            return;
        }
    }
    sweep.waitingSweep[side] = sweep.number;
    sweep.waiting[side] = sweep.queue.size();
    sweep.queue.push_back(next);
}
