#ifndef N_OPENDEBOXGEOM_H
#define N_OPENDEBOXGEOM_H
// A box geom, 1 x 1 x 1 when created.
#include "ode/nopendegeom.h"

class nOpendeBoxGeom : public nOpendeGeom
{
public:
    // A negative side is refused with a log line.
    bool SetLengths(const vector3& lengths);
    vector3 GetLengths() const;

protected:
    dGeomID CreateGeom(dSpaceID space) override;
};

#endif
