#ifndef N_RECTANGLE_H
#define N_RECTANGLE_H
// An axis-aligned rectangle in screen fractions: minimum and maximum corner.
#include "math/vector2.h"

class rectangle
{
public:
    rectangle() = default;
    rectangle(const vector2& minCorner, const vector2& maxCorner) : v0(minCorner), v1(maxCorner) {}

    float width() const { return v1.x - v0.x; }
    float height() const { return v1.y - v0.y; }
    // Edges count as inside.
    bool inside(const vector2& p) const { return p.x >= v0.x && p.x <= v1.x && p.y >= v0.y && p.y <= v1.y; }

    vector2 v0;
    vector2 v1;
};

#endif
