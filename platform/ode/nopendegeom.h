#ifndef N_OPENDEGEOM_H
#define N_OPENDEGEOM_H
// Base of the ODE geoms. A geom is created in a space given by its path, or
// in "none", and may be attached to a body. ODE's geom data pointer is left
// to the caller (dGeomSetData).
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "math/matrix33.h"
#include <ode/ode.h>

class nOpendeBody;
class nOpendeTransformGeom;

class nOpendeGeom : public nRoot
{
public:
    ~nOpendeGeom() override;

    bool Create(const char* spacePath);
    dGeomID GetId() const { return id; }

    // Pose; refused with a log line for a geom that is not placeable.
    void SetPosition(const vector3& p);
    vector3 GetPosition() const;
    void SetQuaternion(const quaternion& q);
    quaternion GetQuaternion() const;
    void SetRotation(const matrix33& m);

    // Null detaches. A geom that is not placeable can't follow a body: it
    // is refused with a log line.
    bool AttachToBody(nOpendeBody* body);
    void Detach();

protected:
    virtual dGeomID CreateGeom(dSpaceID space) = 0;
    virtual bool IsPlaceable() const { return true; }
    dGeomID Id() const;
    // Destroys the ODE geom; for subclasses whose members it points at.
    void DestroyGeom();
    // Logs and answers false when a size is refused.
    bool CheckSize(bool valid) const;

private:
    friend class nOpendeTransformGeom;
    bool CheckPlaceable(const char* what) const;

    dGeomID id = nullptr;
    // the transform that carries this geom, if one does
    nRef<nOpendeTransformGeom> wrapper;
};

#endif
