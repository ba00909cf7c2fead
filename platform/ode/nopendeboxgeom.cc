/*
 * Box shape for the geom base class; sizes pass CheckSize before reaching ODE.
 */
#include "ode/nopendeboxgeom.h"
#include "ode/nodemath.h"

dGeomID nOpendeBoxGeom::CreateGeom(dSpaceID space)
{
    return dCreateBox(space, 1, 1, 1);
}

bool nOpendeBoxGeom::SetLengths(const vector3& l)
{
    // Zero sides pass, while NaN fails the comparison and is refused.
    if (!CheckSize(l.x >= 0.0f && l.y >= 0.0f && l.z >= 0.0f))
        return false;
    dGeomBoxSetLengths(Id(), l.x, l.y, l.z);
    return true;
}

vector3 nOpendeBoxGeom::GetLengths() const
{
    dVector3 l;
    dGeomBoxGetLengths(Id(), l);
    return n_odeToVector3(l);
}
