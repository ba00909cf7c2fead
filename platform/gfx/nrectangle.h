#ifndef N_RECTANGLE_H
#define N_RECTANGLE_H
// A 2D rectangle from its minimum corner v0 to its maximum corner v1.
#include "math/vector2.h"

class nRectangle
{
public:
    nRectangle() = default;
    nRectangle(const vector2& a, const vector2& b) : v0(a), v1(b) {}
    nRectangle(float x0, float y0, float x1, float y1) : v0(x0, y0), v1(x1, y1) {}
    float width() const { return v1.x - v0.x; }
    float height() const { return v1.y - v0.y; }
    bool inside(const vector2& p) const { return p.x >= v0.x && p.x <= v1.x && p.y >= v0.y && p.y <= v1.y; }

    vector2 v0;
    vector2 v1;
};

#endif
