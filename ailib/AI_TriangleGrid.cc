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

}  // namespace

// Both are monotone in the coordinate, so a box holding a point spans the point's cell.
int AI_TriangleGrid::column(float x) const
{
    return std::min(int((x - m_f_x0) / m_f_cellSize), m_i_columns - 1);
}

int AI_TriangleGrid::row(float z) const
{
    return std::min(int((z - m_f_z0) / m_f_cellSize), m_i_rows - 1);
}

// Cells and box entries for a cell size, as the build would make them.
double AI_TriangleGrid::entriesFor(float size) const
{
    const double columns = std::floor(double(m_f_x1 - m_f_x0) / size) + 1.0;
    const double rows = std::floor(double(m_f_z1 - m_f_z0) / size) + 1.0;
    double entries = columns * rows;
    for (const bbox3& box : m_arr_boxes) {
        const double spanX = std::floor(double(box.vmax.x - m_f_x0) / size) - std::floor(double(box.vmin.x - m_f_x0) / size);
        const double spanZ = std::floor(double(box.vmax.z - m_f_z0) / size) - std::floor(double(box.vmin.z - m_f_z0) / size);
        entries += (spanX + 1.0) * (spanZ + 1.0);
    }
    return entries;
}

void AI_TriangleGrid::build(const std::vector<std::unique_ptr<AI_NavTriangle>>& triangles)
{
    bbox3 all;
    for (const auto& t : triangles) {
        bbox3 box;
        for (const AI_NavVertex* v : t->vertices)
            box.extend(v->position);
        m_arr_triangles.push_back(t.get());
        m_arr_boxes.push_back(box);
        all.extend(box);
    }
    if (triangles.empty() || !std::isfinite(all.vmin.x) || !std::isfinite(all.vmax.x) || !std::isfinite(all.vmin.z) ||
        !std::isfinite(all.vmax.z))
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
