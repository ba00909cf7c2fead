/*
 * Handles the lifetime, pose and body attachment of an ODE geom whose shape a subclass makes in
 * CreateGeom. Create has to succeed before other calls, because Id asserts on a missing geom. Pose
 * setters go through CheckPlaceable, which logs a refusal, while the getters return default values
 * without a log line.
 */
#include "ode/nopendegeom.h"
#include "ode/nopendebody.h"
#include "ode/nopendespace.h"
#include "ode/nopendetransformgeom.h"
#include "ode/nodemath.h"

nOpendeGeom::~nOpendeGeom()
{
    DestroyGeom();
}

void nOpendeGeom::DestroyGeom()
{
    // The transform must let go first, or it would keep pointing at a destroyed geom.
    if (wrapper.isvalid())
        wrapper->SetGeom(nullptr);
    if (id)
        dGeomDestroy(id);
    // A subclass destructor may already have called this; the null id makes the base destructor's
    // second call do nothing.
    id = nullptr;
}

bool nOpendeGeom::Create(const char* spacePath)
{
    n_assert(!id);
    dSpaceID space;
    // A failed lookup leaves id null, so Create can be tried again.
    if (!nOpendeSpace::FindSpace(spacePath, space))
        return false;
    id = CreateGeom(space);
    return true;
}

dGeomID nOpendeGeom::Id() const
{
    n_assert2(id, "nOpendeGeom used before Create");
    return id;
}

bool nOpendeGeom::CheckPlaceable(const char* what) const
{
    if (!IsPlaceable())
        n_printf("nOpendeGeom: '%s' is not placeable and can't be %s\n", GetFullName().Get(), what);
    return IsPlaceable();
}

bool nOpendeGeom::CheckSize(bool valid) const
{
    if (!valid)
        n_printf("nOpendeGeom: invalid size for '%s'\n", GetFullName().Get());
    return valid;
}

void nOpendeGeom::SetPosition(const vector3& p)
{
    if (CheckPlaceable("moved"))
        dGeomSetPosition(Id(), p.x, p.y, p.z);
}

vector3 nOpendeGeom::GetPosition() const
{
    if (!IsPlaceable())
        return vector3();
    return n_odeToVector3(dGeomGetPosition(Id()));
}

void nOpendeGeom::SetQuaternion(const quaternion& q)
{
    if (!CheckPlaceable("rotated"))
        return;
    dQuaternion oq;
    n_quaternionToOde(q, oq);
    dGeomSetQuaternion(Id(), oq);
}

quaternion nOpendeGeom::GetQuaternion() const
{
    if (!IsPlaceable())
        return quaternion();
    dQuaternion oq;
    dGeomGetQuaternion(Id(), oq);
    return n_odeToQuaternion(oq);
}

void nOpendeGeom::SetRotation(const matrix33& m)
{
    if (!CheckPlaceable("rotated"))
        return;
    dMatrix3 r;
    n_matrix33ToOde(m, r);
    dGeomSetRotation(Id(), r);
}

bool nOpendeGeom::AttachToBody(nOpendeBody* body)
{
    if (!body) {
        Detach();
        return true;
    }
    if (!CheckPlaceable("attached to a body"))
        return false;
    // ODE takes a null body as a request to detach, so an uncreated body would otherwise go
    // unnoticed.
    n_assert2(body->GetId(), "nOpendeBody used before Create");
    dGeomSetBody(Id(), body->GetId());
    return true;
}

void nOpendeGeom::Detach()
{
    dGeomSetBody(Id(), nullptr);
}
