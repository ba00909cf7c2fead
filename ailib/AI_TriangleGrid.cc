#include "ailib/AI_TriangleGrid.h"
#include <algorithm>
#include <cmath>

namespace {

// Cells and box entries stay below this many per triangle; larger triangles
// make the cells larger.
constexpr size_t ENTRIES_PER_TRIANGLE = 16;

bool holdsXZ(const bbox3& box, const vector3& p)
{
    return box.vmin.x < p.x && p.x <= box.vmax.x && box.vmin.z < p.z && p.z <= box.vmax.z;
}

bool isFinite(const bbox3& box)
{
    return std::isfinite(box.vmin.x) && std::isfinite(box.vmin.z) && std::isfinite(box.vmax.x) && std::isfinite(box.vmax.z);
}

// A cell index within 0..count-1; the float is clamped before it becomes an int.
int clampedIndex(float cells, int count)
{
    if (!(cells > 0.0f))
        return 0;
    if (cells >= float(count - 1))
        return count - 1;
    return int(cells);
}

// Cells a box spans along one axis; none for an empty box.
double spannedCells(float lo, float hi, float origin, float size)
{
    const double span = std::floor(double(hi - origin) / size) - std::floor(double(lo - origin) / size) + 1.0;
    return std::max(span, 0.0);
}

}  // namespace

// Both are monotone in the coordinate, so a box holding a point spans the point's cell.
int AI_TriangleGrid::column(float x) const
{
    return clampedIndex((x - m_f_x0) / m_f_cellSize, m_i_columns);
}

int AI_TriangleGrid::row(float z) const
{
    return clampedIndex((z - m_f_z0) / m_f_cellSize, m_i_rows);
}

// Cells and box entries for a cell size, as the build would make them.
double AI_TriangleGrid::entriesFor(float size) const
{
    const double columns = std::floor(double(m_f_x1 - m_f_x0) / size) + 1.0;
    const double rows = std::floor(double(m_f_z1 - m_f_z0) / size) + 1.0;
    double entries = columns * rows;
    for (const bbox3& box : m_arr_boxes)
        entries += spannedCells(box.vmin.x, box.vmax.x, m_f_x0, size) * spannedCells(box.vmin.z, box.vmax.z, m_f_z0, size);
    return entries;
}

void AI_TriangleGrid::build(const std::vector<std::unique_ptr<AI_NavTriangle>>& triangles)
{
    bbox3 all;
    for (const auto& t : triangles) {
        bbox3 box;
        for (const AI_NavVertex* v : t->vertices)
            box.extend(v->position);
        // A triangle with a corner that is not a number holds no point: it stays out of every cell.
        if (!isFinite(box))
            box = bbox3();
        m_arr_triangles.push_back(t.get());
        m_arr_boxes.push_back(box);
        all.extend(box);
    }
    // A mesh wider than a float can measure gets no grid: nothing is found on it.
    if (triangles.empty() || !std::isfinite(all.vmax.x - all.vmin.x) || !std::isfinite(all.vmax.z - all.vmin.z))
        return;
    m_f_x0 = all.vmin.x;
    m_f_z0 = all.vmin.z;
    m_f_x1 = all.vmax.x;
    m_f_z1 = all.vmax.z;
    const float width = m_f_x1 - m_f_x0, depth = m_f_z1 - m_f_z0;
    // About one cell per triangle, fewer where big triangles would fill too many.
    float size = std::sqrt(width * depth / float(triangles.size()));
    if (!(size > 0.0f))
        size = std::max(std::max(width, depth), 1.0f);
    while (entriesFor(size) > double(ENTRIES_PER_TRIANGLE * triangles.size()))
        size *= 2.0f;
    m_f_cellSize = size;
    m_i_columns = int(width / size) + 1;
    m_i_rows = int(depth / size) + 1;

    m_arr_cellStart.assign(size_t(m_i_columns) * size_t(m_i_rows) + 1, 0);
    const auto forCells = [this](const bbox3& box, auto&& visit) {
        for (int z = row(box.vmin.z); z <= row(box.vmax.z); ++z)
            for (int x = column(box.vmin.x); x <= column(box.vmax.x); ++x)
                visit(size_t(z) * size_t(m_i_columns) + size_t(x));
    };
    for (const bbox3& box : m_arr_boxes)
        forCells(box, [this](size_t cell) { ++m_arr_cellStart[cell + 1]; });
    for (size_t cell = 1; cell < m_arr_cellStart.size(); ++cell)
        m_arr_cellStart[cell] += m_arr_cellStart[cell - 1];
    std::vector<size_t> filled(m_arr_cellStart.begin(), m_arr_cellStart.end() - 1);
    m_arr_cellTriangles.resize(m_arr_cellStart.back());
    for (size_t i = 0; i < m_arr_boxes.size(); ++i)
        forCells(m_arr_boxes[i], [&](size_t cell) { m_arr_cellTriangles[filled[cell]++] = int(i); });
}

AI_NavTriangle* AI_TriangleGrid::find(const vector3& point) const
{
    if (!(m_f_x0 < point.x && point.x <= m_f_x1 && m_f_z0 < point.z && point.z <= m_f_z1))
        return nullptr;
    const size_t cell = size_t(row(point.z)) * size_t(m_i_columns) + size_t(column(point.x));
    const vector2 p(point.x, point.z);
    AI_NavTriangle* best = nullptr;
    float bestGap = 0.0f;
    for (size_t i = m_arr_cellStart[cell]; i < m_arr_cellStart[cell + 1]; ++i) {
        const bbox3& box = m_arr_boxes[size_t(m_arr_cellTriangles[i])];
        AI_NavTriangle* triangle = m_arr_triangles[size_t(m_arr_cellTriangles[i])];
        if (!holdsXZ(box, point) || !triangle->contains(p))
            continue;
        const float gap = std::fabs((box.vmin.y + box.vmax.y) * 0.5f - point.y);
        if (!best || gap < bestGap) {
            best = triangle;
            bestGap = gap;
        }
    }
    return best;
}
