/*
 * Sphere shape for the geom base class; a radius of zero is accepted, a NaN one refused.
 */
#include "ode/nopendespheregeom.h"

dGeomID nOpendeSphereGeom::CreateGeom(dSpaceID space)
{
    return dCreateSphere(space, 1);
}

bool nOpendeSphereGeom::SetRadius(float radius)
{
    if (!CheckSize(radius >= 0.0f))
        return false;
    dGeomSphereSetRadius(Id(), radius);
    return true;
}

float nOpendeSphereGeom::GetRadius() const
{
    return float(dGeomSphereGetRadius(Id()));
}
