/*
 * Plane shape for the geom base class; parameters read back may differ from those set, because ODE
 * rescales the normal.
 */
#include "ode/nopendeplanegeom.h"

dGeomID nOpendePlaneGeom::CreateGeom(dSpaceID space)
{
    return dCreatePlane(space, 0, 1, 0, 0);
}

void nOpendePlaneGeom::SetParams(float nx, float ny, float nz, float d)
{
    dGeomPlaneSetParams(Id(), nx, ny, nz, d);
}

vector4 nOpendePlaneGeom::GetParams() const
{
    dVector4 p;
    dGeomPlaneGetParams(Id(), p);
    return vector4(float(p[0]), float(p[1]), float(p[2]), float(p[3]));
}
