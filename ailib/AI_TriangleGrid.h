#ifndef AI_TRIANGLEGRID_H
#define AI_TRIANGLEGRID_H
// Point location on a navigation mesh: the triangles' boxes in square cells
// of the ground, each cell listing in triangle order those whose box reaches
// into it. A box holds a point when min < point <= max in x and z.
#include "ailib/AI_NavTriangle.h"
#include "math/bbox.h"
#include <memory>
#include <vector>

class AI_TriangleGrid
{
public:
    void build(const std::vector<std::unique_ptr<AI_NavTriangle>>& triangles);
    // Of the triangles whose box holds the point and that contain it, the
    // one whose box centre is nearest in height; the first of equally near ones.
    AI_NavTriangle* find(const vector3& point) const;

private:
    int column(float x) const;
    int row(float z) const;
    double entriesFor(float size) const;

    std::vector<AI_NavTriangle*> m_arr_triangles;  // by index
    std::vector<bbox3> m_arr_boxes;                // by triangle index
    std::vector<size_t> m_arr_cellStart;           // by cell, then the end
    std::vector<int> m_arr_cellTriangles;
    float m_f_x0 = 0.0f, m_f_z0 = 0.0f, m_f_x1 = 0.0f, m_f_z1 = 0.0f;
    float m_f_cellSize = 1.0f;
    int m_i_columns = 0, m_i_rows = 0;
};

#endif
