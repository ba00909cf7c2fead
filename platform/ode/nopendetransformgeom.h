#ifndef N_OPENDETRANSFORMGEOM_H
#define N_OPENDETRANSFORMGEOM_H
// A transform geom carrying another geom at an offset. The wrapped geom
// stays its own object (ODE's cleanup mode is off); when it dies first the
// transform lets go of it.
#include "ode/nopendegeom.h"

class nOpendeTransformGeom : public nOpendeGeom
{
public:
    // 1: contacts report the transform instead of the wrapped geom.
    void SetInfo(int mode);
    int GetInfo() const;
    // The geom to carry, or null. ODE requires a created, placeable geom in
    // no space and on no body; any other is refused with a log line.
    bool SetGeom(nOpendeGeom* geom);
    nOpendeGeom* GetGeom() const { return wrapped.get_unsafe(); }

protected:
    dGeomID CreateGeom(dSpaceID space) override;

private:
    nRef<nOpendeGeom> wrapped;
};

#endif
