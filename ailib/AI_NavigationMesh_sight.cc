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

constexpr int DIRECTIONS = 512;  // stretches of direction round a corner, a power of two
constexpr int WRAP = DIRECTIONS - 1;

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

// The stretch number below x (in stretches), for x above -16 turns; cheaper than std::floor.
int below(double x)
{
    return int(x + 16.0 * DIRECTIONS) - 16 * DIRECTIONS;
}

int directionOf(double t)
{
    return below(t * (DIRECTIONS / 4.0)) & WRAP;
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
            // Far-out or broken coordinates would overflow the sight table's numbers.
            if (!(std::fabs(a.x) < 1e15f && std::fabs(a.y) < 1e15f))
                return false;
            farthest = std::max({farthest, std::fabs(double(a.x)), std::fabs(double(a.y))});
            lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y));
            hi.set(std::max(hi.x, a.x), std::max(hi.y, a.y));
        }
        const double area2 = std::fabs(cross(minus(t->vertices[1]->point, t->vertices[0]->point),
                                             minus(t->vertices[2]->point, t->vertices[0]->point)));
        longest = std::max(longest, side);
        lowest = std::min(lowest, side > 0.0 ? area2 / side : 0.0);
    }
    if (m_arr_triangles.empty())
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

// Triangles by square cell of their boxes; each pair of boxes that meet is
// tested once, in the cell holding the corner where their overlap starts.
bool AI_NavigationMesh::hasOverlap(const vector2& lo, const vector2& hi, double margin) const
{
    const double width = std::max(double(hi.x) - lo.x, 1e-6), depth = std::max(double(hi.y) - lo.y, 1e-6);
    const double cell = std::sqrt(width * depth / double(m_arr_triangles.size())) * 2.0;
    const int columns = int(std::min(1024.0, width / cell + 1.0)), rows = int(std::min(1024.0, depth / cell + 1.0));
    const auto column = [&](double x) { return std::clamp(int((x - lo.x) / width * columns), 0, columns - 1); };
    const auto row = [&](double y) { return std::clamp(int((y - lo.y) / depth * rows), 0, rows - 1); };
    struct Box
    {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const auto& t : m_arr_triangles) {
        Box box{t->vertices[0]->point.x, t->vertices[0]->point.y, t->vertices[0]->point.x, t->vertices[0]->point.y};
        for (const AI_NavVertex* v : t->vertices) {
            box = {std::min(box.x0, double(v->point.x)), std::min(box.y0, double(v->point.y)),
                   std::max(box.x1, double(v->point.x)), std::max(box.y1, double(v->point.y))};
        }
        boxes.push_back(box);
    }
    // Counts by cell, then starts, then the triangles.
    std::vector<int> first(size_t(columns) * size_t(rows) + 1, 0);
    const auto eachCell = [&](const Box& box, const auto& visit) {
        for (int r = row(box.y0); r <= row(box.y1); ++r)
            for (int c = column(box.x0); c <= column(box.x1); ++c)
                visit(size_t(r) * size_t(columns) + size_t(c));
    };
    for (const Box& box : boxes)
        eachCell(box, [&](size_t at) { ++first[at + 1]; });
    for (size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    std::vector<int> next(first.begin(), first.end() - 1), inCell(size_t(first.back()));
    for (size_t t = 0; t < boxes.size(); ++t)
        eachCell(boxes[t], [&](size_t at) { inCell[size_t(next[at]++)] = int(t); });
    for (size_t at = 0; at + 1 < first.size(); ++at) {
        for (int i = first[at]; i < first[at + 1]; ++i) {
            const Box& a = boxes[size_t(inCell[size_t(i)])];
            for (int j = first[at]; j < i; ++j) {
                const Box& b = boxes[size_t(inCell[size_t(j)])];
                const double x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0);
                if (x0 >= std::min(a.x1, b.x1) - margin || y0 >= std::min(a.y1, b.y1) - margin ||
                    size_t(row(y0)) * size_t(columns) + size_t(column(x0)) != at)
                    continue;
                if (overlap(*m_arr_triangles[size_t(inCell[size_t(i)])], *m_arr_triangles[size_t(inCell[size_t(j)])], margin))
                    return true;
            }
        }
    }
    return false;
}

// By path corner and stretch of direction round it: the border edges that
// a line from the corner in that direction may meet or pass near (its own
// two aside), the least distance of any of them from the corner, and the
// distance beyond which every such line surely crosses one of them. Edges
// wholly beyond that are left out.
void AI_NavigationMesh::buildSightTable()
{
    const double margin = m_f_sightMargin;
    const size_t corners = size_t(m_arr_pathCorners.Size());
    m_arr_sightFirst.assign(corners * DIRECTIONS + 1, 0);
    m_arr_sightClear.assign(corners * DIRECTIONS, std::numeric_limits<float>::infinity());
    m_arr_sightBlocked.assign(corners * DIRECTIONS, std::numeric_limits<float>::infinity());
    m_arr_sightEdges.clear();
    // Border edges with the side of their line that their triangle is on.
    struct Border
    {
        const AI_NavEdge* edge;
        Point from, along;
        double inside, slack;  // +1 or -1, and the margin times the length
    };
    std::vector<Border> border;
    for (const auto& e : m_arr_edges) {
        if (!e->isBorder())
            continue;
        const AI_NavTriangle* t = e->triangleA ? e->triangleA : e->triangleB;
        const Point from{e->vertex0->point.x, e->vertex0->point.y}, along = minus(e->vertex1->point, e->vertex0->point);
        double inside = 0.0;
        for (const AI_NavVertex* v : t->vertices)
            if (v != e->vertex0 && v != e->vertex1)
                inside = cross(along, minus(v->point, e->vertex0->point)) > 0.0 ? 1.0 : -1.0;
        border.push_back({e.get(), from, along, inside, margin * std::sqrt(dot(along, along))});
    }
    // An edge as seen from the corner: the directions it may matter in and how near it comes.
    struct Span
    {
        int edge, first, count;
        float near;
    };
    std::vector<Span> spans;
    for (size_t c = 0; c < corners; ++c) {
        const AI_NavCorner& corner = *m_arr_pathCorners[int(c)];
        const Point origin{corner.vertex->point.x, corner.vertex->point.y};
        float* clear = &m_arr_sightClear[c * DIRECTIONS];
        float* blocked = &m_arr_sightBlocked[c * DIRECTIONS];
        spans.clear();
        for (const Border& edge : border) {
            const AI_NavEdge* e = edge.edge;
            if (e == corner.inEdge || e == corner.outEdge)
                continue;
            Point a{edge.from.x - origin.x, edge.from.y - origin.y};
            // Seen from behind: a line from the corner meets the edge's front,
            // or another edge's, before it can reach this one.
            if (cross(edge.along, {-a.x, -a.y}) * edge.inside < -edge.slack)
                continue;
            Point b{a.x + edge.along.x, a.y + edge.along.y};
            if (cross(a, b) < 0.0)
                std::swap(a, b);
            const double ma = angleMargin(a, margin), mb = angleMargin(b, margin);
            double width = turn(b) - turn(a);
            if (width < 0.0)
                width += 4.0;
            const double near = distanceToSegment({0.0, 0.0}, a, b);
            // Counter-clockwise from a to b; the corner on the edge's line, between its ends, sees it all round.
            if (dot(a, b) < 0.0 && near <= margin)
                width = 4.0;
            const double start = turn(a) - ma - 1e-9, wide = width + ma + mb + 2e-9;
            const int first = directionOf(start);
            const int count = wide >= 4.0 ? DIRECTIONS : ((directionOf(start + wide) - first) & WRAP) + 1;
            spans.push_back({e->index, first, count, float(near)});
            // Directions wholly inside the stretch that keeps clear of both ends.
            const double inner = width - ma - mb - 2e-9;
            if (near > margin && width < 2.0 && inner > 0.0) {
                const double from = (turn(a) + ma + 1e-9) * (DIRECTIONS / 4.0);
                const int lo = -below(-from), hi = below(from + inner * (DIRECTIONS / 4.0)) - 1;
                const float far = float(std::sqrt(std::max(dot(a, a), dot(b, b))) * (1.0 + 1e-6));
                for (int k = lo; k <= hi; ++k) {
                    float& here = blocked[k & WRAP];
                    here = std::min(here, far);
                }
            }
            for (int k = 0; k < count; ++k) {
                float& here = clear[(first + k) & WRAP];
                here = std::min(here, float(near));
            }
        }
        for (int d = 0; d < DIRECTIONS; ++d)
            m_arr_sightFirst[c * DIRECTIONS + size_t(d)] = 0;
        for (const Span& span : spans)
            for (int k = 0; k < span.count; ++k)
                if (span.near <= blocked[(span.first + k) & WRAP] + 3.0 * margin)
                    ++m_arr_sightFirst[c * DIRECTIONS + size_t((span.first + k) & WRAP)];
        // Counts into starts, then filled in edge order.
        size_t at = m_arr_sightEdges.size();
        for (int d = 0; d < DIRECTIONS; ++d) {
            int& first = m_arr_sightFirst[c * DIRECTIONS + size_t(d)];
            const int count = first;
            first = int(at);
            at += size_t(count);
        }
        m_arr_sightEdges.resize(at);
        std::vector<int> next(m_arr_sightFirst.begin() + std::ptrdiff_t(c * DIRECTIONS),
                              m_arr_sightFirst.begin() + std::ptrdiff_t((c + 1) * DIRECTIONS));
        for (const Span& span : spans)
            for (int k = 0; k < span.count; ++k) {
                const int d = (span.first + k) & WRAP;
                if (span.near <= blocked[d] + 3.0 * margin)
                    m_arr_sightEdges[size_t(next[size_t(d)]++)] = span.edge;
            }
    }
    m_arr_sightFirst.back() = int(m_arr_sightEdges.size());
}

// Whether the line from a border vertex toward (towardX, towardY), relative
// to it and `length` long, leaves into the vertex's triangles; UNSURE when it
// runs near one of its border edges.
AI_NavigationMesh::Sight AI_NavigationMesh::leavesInto(const AI_NavVertex& v, double towardX, double towardY,
                                                       double length) const
{
    const Wedge& wedge = m_arr_wedges[size_t(v.index)];
    const double afterFrom = wedge.fromX * towardY - wedge.fromY * towardX;
    const double beforeTo = towardX * wedge.toY - towardY * wedge.toX;
    const auto along = [&](double x, double y, double turn, double edgeLength) {
        return x * towardX + y * towardY > 0.0 && std::fabs(turn) <= m_f_sightMargin * std::max(1.0, length / edgeLength);
    };
    if (along(wedge.fromX, wedge.fromY, afterFrom, wedge.fromLength) || along(wedge.toX, wedge.toY, -beforeTo, wedge.toLength))
        return Sight::UNSURE;
    const bool inside = wedge.wide ? afterFrom > 0.0 || beforeTo > 0.0 : afterFrom > 0.0 && beforeTo > 0.0;
    return inside ? Sight::SEES : Sight::BLOCKED;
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
        const double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b));
        const Wedge ab{a.x / la, a.y / la, la, b.x / lb, b.y / lb, lb, cross(a, b) < 0.0};
        const Wedge ba{b.x / lb, b.y / lb, lb, a.x / la, a.y / la, la, cross(b, a) < 0.0};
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
    Sight ends = leavesInto(*target, d.x, d.y, length);
    if (ends == Sight::SEES && fromVertex && fromVertex->corner)
        ends = leavesInto(*fromVertex, -d.x, -d.y, length);
    if (ends != Sight::SEES)
        return ends;
    const size_t at = size_t(corner.index) * DIRECTIONS + size_t(directionOf(turn(d)));
    if (length > m_arr_sightBlocked[at] + margin)
        return Sight::BLOCKED;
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
