#ifndef N_OPENDESPHEREGEOM_H
#define N_OPENDESPHEREGEOM_H
// A sphere geom, radius 1 when created.
#include "ode/nopendegeom.h"

class nOpendeSphereGeom : public nOpendeGeom
{
public:
    // A negative radius is refused with a log line.
    bool SetRadius(float radius);
    float GetRadius() const;

protected:
    dGeomID CreateGeom(dSpaceID space) override;
};

#endif
