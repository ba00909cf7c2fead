#ifndef N_OPENDECAPSULEGEOM_H
#define N_OPENDECAPSULEGEOM_H
// A capsule geom along its local z axis, radius 1 and length 1 when created.
#include "ode/nopendegeom.h"

class nOpendeCapsuleGeom : public nOpendeGeom
{
public:
    // length without the caps; a negative radius or length is refused with
    // a log line.
    bool SetParams(float radius, float length);
    float GetRadius() const;
    float GetLength() const;

protected:
    dGeomID CreateGeom(dSpaceID space) override;
};

#endif
