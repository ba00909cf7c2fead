/*
 * Wraps one ODE rigid body. Create looks up the world and makes the body in it; after that the
 * methods go through Id, which asserts that the body exists, and convert between engine and ODE
 * types. The mass setters validate first, build a dMass for the shape and hand it to ApplyMass, so
 * a rejected mass leaves the body as it was.
 */
#include "ode/nopendebody.h"
#include "ode/nopendeworld.h"
#include "ode/nodemath.h"
#include "kernel/nkernelserver.h"

nOpendeBody::~nOpendeBody()
{
    // a world that died first took its bodies with it
    if (id && world.isvalid())
        dBodyDestroy(id);
}

bool nOpendeBody::Create(const char* worldPath)
{
    // One body per object: a second Create would lose the first id.
    n_assert(!id);
    nRoot* obj = nKernelServer::Instance()->Lookup(worldPath);
    // The type test guards the unchecked cast below. On failure id stays null, so Create can be
    // called again.
    if (!obj || !obj->IsA("nopendeworld")) {
        n_printf("nOpendeBody: no world at '%s' for '%s'\n", worldPath, GetFullName().Get());
        return false;
    }
    world = static_cast<nOpendeWorld*>(obj);
    id = dBodyCreate(world->GetId());
    return true;
}

dBodyID nOpendeBody::Id() const
{
    n_assert2(id, "nOpendeBody used before Create");
    return id;
}

void nOpendeBody::SetPosition(const vector3& p)
{
    dBodySetPosition(Id(), p.x, p.y, p.z);
}

vector3 nOpendeBody::GetPosition() const
{
    // ODE returns a pointer into the body's own state; the conversion copies it, so the result
    // doesn't change with the next step.
    return n_odeToVector3(dBodyGetPosition(Id()));
}

void nOpendeBody::SetQuaternion(const quaternion& q)
{
    dQuaternion oq;
    n_quaternionToOde(q, oq);
    dBodySetQuaternion(Id(), oq);
}

quaternion nOpendeBody::GetQuaternion() const
{
    return n_odeToQuaternion(dBodyGetQuaternion(Id()));
}

void nOpendeBody::SetRotation(const matrix33& m)
{
    // The helper transposes, since the engine's matrices are for row vectors and ODE's for column
    // vectors.
    dMatrix3 r;
    n_matrix33ToOde(m, r);
    dBodySetRotation(Id(), r);
}

void nOpendeBody::SetLinearVel(const vector3& v)
{
    dBodySetLinearVel(Id(), v.x, v.y, v.z);
}

vector3 nOpendeBody::GetLinearVel() const
{
    return n_odeToVector3(dBodyGetLinearVel(Id()));
}

void nOpendeBody::SetAngularVel(const vector3& v)
{
    dBodySetAngularVel(Id(), v.x, v.y, v.z);
}

vector3 nOpendeBody::GetAngularVel() const
{
    return n_odeToVector3(dBodyGetAngularVel(Id()));
}

void nOpendeBody::AddForce(const vector3& f)
{
    // ODE adds forces up until the next world step and clears them then, so a lasting force has to
    // be applied again for each step.
    dBodyAddForce(Id(), f.x, f.y, f.z);
}

void nOpendeBody::AddTorque(const vector3& t)
{
    dBodyAddTorque(Id(), t.x, t.y, t.z);
}

void nOpendeBody::Enable()
{
    dBodyEnable(Id());
}

void nOpendeBody::Disable()
{
    dBodyDisable(Id());
}

bool nOpendeBody::IsEnabled() const
{
    return dBodyIsEnabled(Id()) != 0;
}

void nOpendeBody::SetGravityMode(bool on)
{
    dBodySetGravityMode(Id(), on ? 1 : 0);
}

bool nOpendeBody::GetGravityMode() const
{
    return dBodyGetGravityMode(Id()) != 0;
}

bool nOpendeBody::CheckMass(bool valid) const
{
    if (!valid)
        n_printf("nOpendeBody: invalid mass for '%s'\n", GetFullName().Get());
    return valid;
}

void nOpendeBody::ApplyMass(const dMass& m)
{
    // ODE copies the mass, so the caller's local dMass may go out of scope.
    dBodySetMass(Id(), &m);
}

// The comparisons are written so that NaN fails them too. A capsule of no
// length is a sphere; a cylinder of no length has no mass.
bool nOpendeBody::SetSphereMassTotal(float mass, float radius)
{
    if (!CheckMass(mass > 0.0f && radius > 0.0f))
        return false;
    dMass m;
    dMassSetSphereTotal(&m, mass, radius);
    ApplyMass(m);
    return true;
}

bool nOpendeBody::SetBoxMassTotal(float mass, float lx, float ly, float lz)
{
    if (!CheckMass(mass > 0.0f && lx > 0.0f && ly > 0.0f && lz > 0.0f))
        return false;
    dMass m;
    dMassSetBoxTotal(&m, mass, lx, ly, lz);
    ApplyMass(m);
    return true;
}

static bool validRound(float mass, int direction, float radius)
{
    // Directions 1, 2 and 3 are the x, y and z axis in ODE.
    return mass > 0.0f && direction >= 1 && direction <= 3 && radius > 0.0f;
}

bool nOpendeBody::SetCapsuleMassTotal(float mass, int direction, float radius, float length)
{
    // The length leaves out the round caps: radius 0.5 and length 1 make a capsule 2 long overall.
    if (!CheckMass(validRound(mass, direction, radius) && length >= 0.0f))
        return false;
    dMass m;
    dMassSetCapsuleTotal(&m, mass, direction, radius, length);
    ApplyMass(m);
    return true;
}

bool nOpendeBody::SetCylinderMassTotal(float mass, int direction, float radius, float length)
{
    if (!CheckMass(validRound(mass, direction, radius) && length > 0.0f))
        return false;
    dMass m;
    dMassSetCylinderTotal(&m, mass, direction, radius, length);
    ApplyMass(m);
    return true;
}
