#ifndef AI_NAVVERTEX_H
#define AI_NAVVERTEX_H
// A vertex of the navigation mesh, or a path search's start or goal point.
#include "math/vector2.h"
#include "math/vector3.h"

struct AI_NavCorner;

struct AI_NavVertex
{
    void setPosition(const vector3& p)
    {
        position = p;
        point.set(p.x, p.z);
    }

    vector3 position;
    vector2 point;  // x and z
    AI_NavCorner* corner = nullptr;  // set where border edges meet
    int index = -1;                  // in the mesh; -1 for search points
};

#endif
