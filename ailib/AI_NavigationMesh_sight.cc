// Corner visibility without walking every sight line. On a flat mesh whose
// triangles do not overlap, a walk along a line that keeps clear of the
// border vertices ends as the geometry says: it reaches the corner unless
// the line leaves the mesh at either end or crosses a border edge. Each path
// corner keeps its border edges by stretch of direction round it, so that a
// line is judged against the few edges in its direction; lines passing near
// a border vertex, and meshes whose shape makes the geometry unsure, are left
// to the walks themselves.
#include "ailib/AI_NavigationMesh.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int DIRECTIONS = 256;  // stretches of direction round a corner

struct Point
{
    double x, y;
};

Point minus(const vector2& a, const vector2& b)
{
    return {double(a.x) - b.x, double(a.y) - b.y};
}

double cross(const Point& a, const Point& b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(const Point& a, const Point& b)
{
    return a.x * b.x + a.y * b.y;
}

// A measure of direction in [0, 4) that grows with the angle and never
// faster than it, so that an angle's margin is also a margin here.
double turn(const Point& d)
{
    const double sum = std::fabs(d.x) + std::fabs(d.y);
    if (!(sum > 0.0))
        return 0.0;
    const double q = d.y / sum;  // -1 .. 1
    return d.x >= 0.0 ? (q >= 0.0 ? q : 4.0 + q) : 2.0 - q;
}

// At least the angle at which a point `margin` from the line passes p; asin(x) < 1.1 x below 0.1.
double angleMargin(const Point& p, double margin)
{
    const double x = margin / std::sqrt(dot(p, p));
    return x < 0.1 ? 1.1 * x : 4.0;
}

int directionOf(double t)
{
    const int d = int(std::floor(t * (DIRECTIONS / 4.0)));
    return ((d % DIRECTIONS) + DIRECTIONS) % DIRECTIONS;
}

double distanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const Point ab{b.x - a.x, b.y - a.y};
    const double length2 = dot(ab, ab);
    double s = length2 > 0.0 ? (dot({p.x - a.x, p.y - a.y}, ab) / length2) : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    const Point gap{a.x + s * ab.x - p.x, a.y + s * ab.y - p.y};
    return std::sqrt(dot(gap, gap));
}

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

bool isAttached(const AI_NavEdge& e)
{
    for (const AI_NavTriangle* t : {e.triangleA, e.triangleB})
        if (t && std::find(std::begin(t->edges), std::end(t->edges), &e) == std::end(t->edges))
            return false;
    return e.triangleA || e.triangleB;
}

// Two triangles overlap when no side of either separates them by more than `tolerance`.
bool overlap(const AI_NavTriangle& a, const AI_NavTriangle& b, double tolerance)
{
    for (const AI_NavTriangle* t : {&a, &b}) {
        for (int i = 0; i < 3; ++i) {
            const Point side = minus(t->vertices[(i + 1) % 3]->point, t->vertices[i]->point);
            const Point axis{-side.y, side.x};
            const double slack = tolerance * std::sqrt(dot(axis, axis));
            double loA = std::numeric_limits<double>::max(), hiA = -loA, loB = loA, hiB = -loA;
            for (const AI_NavVertex* v : a.vertices) {
                const double p = dot(axis, {v->point.x, v->point.y});
                loA = std::min(loA, p);
                hiA = std::max(hiA, p);
            }
            for (const AI_NavVertex* v : b.vertices) {
                const double p = dot(axis, {v->point.x, v->point.y});
                loB = std::min(loB, p);
                hiB = std::max(hiB, p);
            }
            if (hiA <= loB + slack || hiB <= loA + slack)
                return false;
        }
    }
    return true;
}

}  // namespace

// The walks' tolerances are 0.00001 of the edge and of the line; the sight
// lines keep ten times that from them, and they need a flat mesh of
// consistent triangles that are no slivers and do not overlap.
bool AI_NavigationMesh::prepareSightLines()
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
        const double area2 = std::fabs(cross(minus(t->vertices[1]->point, t->vertices[0]->point),
                                             minus(t->vertices[2]->point, t->vertices[0]->point)));
        longest = std::max(longest, side);
        lowest = std::min(lowest, side > 0.0 ? area2 / side : 0.0);
    }
    if (!std::isfinite(farthest) || m_arr_triangles.empty())
        return false;
    const double diameter = std::hypot(double(hi.x) - lo.x, double(hi.y) - lo.y);
    if (!(lowest > 0.001 * std::max(1.0, diameter)))
        return false;
    // Every border vertex ends exactly one border edge and starts exactly one.
    std::vector<int> ends(m_arr_vertices.size(), 0), starts(m_arr_vertices.size(), 0);
    for (const auto& e : m_arr_edges) {
        if (!isAttached(*e))
            return false;
        if (e->isBorder()) {
            ++starts[size_t(e->vertex0->index)];
            ++ends[size_t(e->vertex1->index)];
        }
    }
    for (size_t i = 0; i < ends.size(); ++i)
        if (ends[i] != starts[i] || ends[i] > 1 || (ends[i] == 1 && !m_arr_vertices[i]->corner))
            return false;
    const double margin = 0.0001 * std::max({1.0, longest, farthest / 10.0});
    if (hasOverlap(lo, hi, margin) || !buildWedges())
        return false;
    m_f_sightMargin = float(margin);
    m_f_shortestSight = float(0.00005 / margin);
    m_f_insideMargin = float(std::max(margin, 0.0001 * diameter));
    return true;
}

// Triangles by square cell of their boxes; each pair sharing a cell is tested.
bool AI_NavigationMesh::hasOverlap(const vector2& lo, const vector2& hi, double margin) const
{
    const double width = std::max(double(hi.x) - lo.x, 1e-6), depth = std::max(double(hi.y) - lo.y, 1e-6);
    const double cell = std::sqrt(width * depth / double(m_arr_triangles.size())) * 2.0;
    const int columns = std::min(1024, int(width / cell) + 1), rows = std::min(1024, int(depth / cell) + 1);
    const auto column = [&](double x) { return std::clamp(int((x - lo.x) / width * columns), 0, columns - 1); };
    const auto row = [&](double y) { return std::clamp(int((y - lo.y) / depth * rows), 0, rows - 1); };
    std::vector<std::vector<const AI_NavTriangle*>> cells(size_t(columns) * size_t(rows));
    for (const auto& t : m_arr_triangles) {
        double x0 = t->vertices[0]->point.x, x1 = x0, y0 = t->vertices[0]->point.y, y1 = y0;
        for (const AI_NavVertex* v : t->vertices) {
            x0 = std::min(x0, double(v->point.x));
            x1 = std::max(x1, double(v->point.x));
            y0 = std::min(y0, double(v->point.y));
            y1 = std::max(y1, double(v->point.y));
        }
        for (int r = row(y0); r <= row(y1); ++r)
            for (int c = column(x0); c <= column(x1); ++c) {
                std::vector<const AI_NavTriangle*>& here = cells[size_t(r) * size_t(columns) + size_t(c)];
                for (const AI_NavTriangle* other : here)
                    if (overlap(*t, *other, margin))
                        return true;
                here.push_back(t.get());
            }
    }
    return false;
}

// By path corner and stretch of direction round it: the border edges that
// a line from the corner in that direction may meet or pass near (its own
// two aside), and the least distance of any of them from the corner.
void AI_NavigationMesh::buildSightTable()
{
    const double margin = m_f_sightMargin;
    const size_t corners = size_t(m_arr_pathCorners.Size());
    m_arr_sightFirst.assign(corners * DIRECTIONS + 1, 0);
    m_arr_sightClear.assign(corners * DIRECTIONS, std::numeric_limits<float>::infinity());
    m_arr_sightEdges.clear();
    std::vector<const AI_NavEdge*> border;
    for (const auto& e : m_arr_edges)
        if (e->isBorder())
            border.push_back(e.get());
    std::vector<std::vector<int>> byDirection(DIRECTIONS);
    for (size_t c = 0; c < corners; ++c) {
        const AI_NavCorner& corner = *m_arr_pathCorners[int(c)];
        const vector2& origin = corner.vertex->point;
        float* clear = &m_arr_sightClear[c * DIRECTIONS];
        for (const AI_NavEdge* e : border) {
            if (e == corner.inEdge || e == corner.outEdge)
                continue;
            Point a = minus(e->vertex0->point, origin), b = minus(e->vertex1->point, origin);
            if (cross(a, b) < 0.0)
                std::swap(a, b);
            const double ma = angleMargin(a, margin), mb = angleMargin(b, margin);
            const double start = turn(a) - ma - 1e-9;
            double width = turn(b) - turn(a);
            if (width < 0.0)
                width += 4.0;
            // Counter-clockwise from a to b; the corner on the edge's line, between its ends, sees it all round.
            if (dot(a, b) < 0.0 && std::fabs(cross(a, b)) <= margin * std::hypot(b.x - a.x, b.y - a.y))
                width = 4.0;
            width += ma + mb + 2e-9;
            const int first = directionOf(start);
            const int count = width >= 4.0 ? DIRECTIONS : directionOf(start + width) - first + 1;
            const float near = float(distanceToSegment({0.0, 0.0}, a, b));
            for (int k = 0; k < (count > 0 ? count : count + DIRECTIONS); ++k) {
                const int d = (first + k) % DIRECTIONS;
                byDirection[size_t(d)].push_back(e->index);
                clear[d] = std::min(clear[d], near);
            }
        }
        for (int d = 0; d < DIRECTIONS; ++d) {
            m_arr_sightFirst[c * DIRECTIONS + size_t(d)] = int(m_arr_sightEdges.size());
            m_arr_sightEdges.insert(m_arr_sightEdges.end(), byDirection[size_t(d)].begin(), byDirection[size_t(d)].end());
            byDirection[size_t(d)].clear();
        }
    }
    m_arr_sightFirst.back() = int(m_arr_sightEdges.size());
}

// Whether the line from a border vertex toward `toward` (relative to it)
// leaves into the vertex's triangles; UNSURE when it runs near one of its
// border edges.
AI_NavigationMesh::Sight AI_NavigationMesh::leavesInto(const AI_NavVertex& v, double towardX, double towardY) const
{
    const Point w{towardX, towardY};
    const double length2 = dot(w, w);
    for (const AI_NavVertex* n : {v.corner->inEdge->vertex0, v.corner->outEdge->vertex1}) {
        const Point e = minus(n->point, v.point);
        if (dot(e, w) > 0.0 && std::fabs(cross(e, w)) <= m_f_sightMargin * std::sqrt(std::max(dot(e, e), length2)))
            return Sight::UNSURE;
    }
    const Wedge& wedge = m_arr_wedges[size_t(v.index)];
    const bool afterFrom = wedge.fromX * w.y - wedge.fromY * w.x > 0.0, beforeTo = w.x * wedge.toY - w.y * wedge.toX > 0.0;
    return (wedge.wide ? afterFrom || beforeTo : afterFrom && beforeTo) ? Sight::SEES : Sight::BLOCKED;
}

// The open side of each border vertex: the turn from one border edge to the
// other through its triangles. False when a triangle lies outside it.
bool AI_NavigationMesh::buildWedges()
{
    m_arr_wedges.assign(m_arr_vertices.size(), Wedge{});
    for (const auto& v : m_arr_vertices) {
        if (!v->corner)
            continue;
        const Point a = minus(v->corner->inEdge->vertex0->point, v->point);
        const Point b = minus(v->corner->outEdge->vertex1->point, v->point);
        const auto holds = [&](const Wedge& wedge) {
            for (const Around& around : m_arr_around[size_t(v->index)]) {
                const vector2& p = around.opposite->vertex0->point;
                const vector2& q = around.opposite->vertex1->point;
                const Point inside{(double(p.x) + q.x) / 2.0 - v->point.x, (double(p.y) + q.y) / 2.0 - v->point.y};
                const bool afterFrom = cross({wedge.fromX, wedge.fromY}, inside) > 0.0;
                const bool beforeTo = cross(inside, {wedge.toX, wedge.toY}) > 0.0;
                if (!(wedge.wide ? afterFrom || beforeTo : afterFrom && beforeTo))
                    return false;
            }
            return true;
        };
        const Wedge ab{a.x, a.y, b.x, b.y, cross(a, b) < 0.0}, ba{b.x, b.y, a.x, a.y, cross(b, a) < 0.0};
        const bool byAb = holds(ab), byBa = holds(ba);
        if (byAb == byBa)
            return false;
        m_arr_wedges[size_t(v->index)] = byAb ? ab : ba;
    }
    return true;
}

// How a walk from `from` (the mesh vertex `fromVertex`, or none for a point
// well inside a triangle) toward the corner ends, as far as the geometry
// can tell.
AI_NavigationMesh::Sight AI_NavigationMesh::sightOf(const AI_NavCorner& corner, const vector2& from,
                                                    const AI_NavVertex* fromVertex) const
{
    if (!m_b_sightLines)
        return Sight::UNSURE;
    const double margin = m_f_sightMargin;
    const AI_NavVertex* target = corner.vertex;
    const Point d = minus(from, target->point);
    const double length = std::sqrt(dot(d, d));
    if (!(length >= m_f_shortestSight))
        return Sight::UNSURE;
    Sight ends = leavesInto(*target, d.x, d.y);
    if (ends == Sight::SEES && fromVertex && fromVertex->corner)
        ends = leavesInto(*fromVertex, -d.x, -d.y);
    if (ends != Sight::SEES)
        return ends;
    const size_t at = size_t(corner.index) * DIRECTIONS + size_t(directionOf(turn(d)));
    if (length + 3.0 * margin < m_arr_sightClear[at])
        return Sight::SEES;
    const Point u{d.x / length, d.y / length};
    bool unsure = false;
    for (int i = m_arr_sightFirst[at]; i < m_arr_sightFirst[at + 1]; ++i) {
        const AI_NavEdge& e = *m_arr_edges[size_t(m_arr_sightEdges[size_t(i)])];
        const Point p0 = minus(e.vertex0->point, target->point), p1 = minus(e.vertex1->point, target->point);
        const double h0 = cross(u, p0), h1 = cross(u, p1), s0 = dot(u, p0), s1 = dot(u, p1);
        const auto near = [&](double h, double s) { return std::fabs(h) <= margin && s >= -margin && s <= length + margin; };
        if ((e.vertex0 != fromVertex && near(h0, s0)) || (e.vertex1 != fromVertex && near(h1, s1)))
            unsure = true;
        if (e.vertex0 == fromVertex || e.vertex1 == fromVertex)
            continue;
        if ((h0 > margin && h1 < -margin) || (h0 < -margin && h1 > margin)) {
            const double s = s0 + (s1 - s0) * h0 / (h0 - h1);
            if (s > margin && s < length - margin)
                return Sight::BLOCKED;
            if (s >= -margin && s <= length + margin)
                unsure = true;
        }
    }
    return unsure ? Sight::UNSURE : Sight::SEES;
}

// The path corners that the vertex sees, in corner order, found once.
const std::vector<std::uint16_t>& AI_NavigationMesh::cornersSeenBy(const AI_NavVertex& v) const
{
    const size_t i = size_t(v.index);
    if (!m_arr_seenKnown[i]) {
        m_arr_seenKnown[i] = true;
        for (const AI_NavCorner* corner : m_arr_pathCorners)
            if (seesCorner(v, *corner))
                m_arr_seenCorners[i].push_back(std::uint16_t(corner->index));
    }
    return m_arr_seenCorners[i];
}

bool AI_NavigationMesh::seesCorner(const AI_NavVertex& v, const AI_NavCorner& corner) const
{
    if (&v == corner.vertex || m_arr_around[size_t(v.index)].empty())
        return false;
    const Sight sight = sightOf(corner, v.point, &v);
    return sight == Sight::SEES || (sight == Sight::UNSURE && walksToCorner(v, corner));
}

// The corners seen from the triangle's vertices, in corner order, listed on
// the first search that starts or ends in it.
const nArray<AI_NavCorner*>& AI_NavigationMesh::visibleFrom(AI_NavTriangle& triangle) const
{
    if (!m_arr_listed[size_t(triangle.index)]) {
        m_arr_listed[size_t(triangle.index)] = true;
        std::vector<std::uint16_t> all;
        for (const AI_NavVertex* v : triangle.vertices) {
            const auto opposite = [v](const AI_NavEdge* e) { return e && e->vertex0 != v && e->vertex1 != v; };
            if (std::none_of(std::begin(triangle.edges), std::end(triangle.edges), opposite))
                continue;
            const std::vector<std::uint16_t>& seen = cornersSeenBy(*v);
            all.insert(all.end(), seen.begin(), seen.end());
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (std::uint16_t c : all)
            triangle.visibleCorners.Append(m_arr_pathCorners[c]);
    }
    return triangle.visibleCorners;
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
