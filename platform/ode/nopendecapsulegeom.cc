/*
 * Capsule shape for the geom base class, with both sizes checked together before either is
 * changed.
 */
#include "ode/nopendecapsulegeom.h"

dGeomID nOpendeCapsuleGeom::CreateGeom(dSpaceID space)
{
    return dCreateCapsule(space, 1, 1);
}

bool nOpendeCapsuleGeom::SetParams(float radius, float length)
{
    if (!CheckSize(radius >= 0.0f && length >= 0.0f))
        return false;
    dGeomCapsuleSetParams(Id(), radius, length);
    return true;
}

float nOpendeCapsuleGeom::GetRadius() const
{
    // ODE returns radius and length in one call, so the unused one still needs a variable.
    dReal radius, length;
    dGeomCapsuleGetParams(Id(), &radius, &length);
    return float(radius);
}

float nOpendeCapsuleGeom::GetLength() const
{
    dReal radius, length;
    dGeomCapsuleGetParams(Id(), &radius, &length);
    return float(length);
}
