#ifndef N_OPENDEPLANEGEOM_H
#define N_OPENDEPLANEGEOM_H
// A plane geom n . p = d, (0, 1, 0, 0) when created. Planes are not
// placeable: they can't be moved, rotated or attached to a body.
#include "ode/nopendegeom.h"
#include "math/vector4.h"

class nOpendePlaneGeom : public nOpendeGeom
{
public:
    // ODE makes the normal unit length.
    void SetParams(float nx, float ny, float nz, float d);
    vector4 GetParams() const;

protected:
    dGeomID CreateGeom(dSpaceID space) override;
    bool IsPlaceable() const override { return false; }
};

#endif
