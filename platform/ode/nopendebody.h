#ifndef N_OPENDEBODY_H
#define N_OPENDEBODY_H
// A rigid body in a world given by its path. ODE's body data pointer is left
// to the caller (dBodySetData).
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "math/matrix33.h"
#include <ode/ode.h>

class nOpendeWorld;

class nOpendeBody : public nRoot
{
public:
    ~nOpendeBody() override;

    // Creates the ODE body in the world at worldPath; logs and fails when
    // there is none.
    bool Create(const char* worldPath);
    dBodyID GetId() const { return id; }

    void SetPosition(const vector3& p);
    vector3 GetPosition() const;
    void SetQuaternion(const quaternion& q);
    quaternion GetQuaternion() const;
    void SetRotation(const matrix33& m);

    void SetLinearVel(const vector3& v);
    vector3 GetLinearVel() const;
    void SetAngularVel(const vector3& v);
    vector3 GetAngularVel() const;
    void AddForce(const vector3& f);
    void AddTorque(const vector3& t);

    void Enable();
    void Disable();
    bool IsEnabled() const;
    void SetGravityMode(bool on);
    bool GetGravityMode() const;

    // Total-mass setters. ODE aborts on a mass distribution that is not
    // positive, so a mass, radius, box side or cylinder length that is not
    // positive, a negative capsule length or a direction outside 1..3 is
    // refused with a log line and the body keeps its mass.
    bool SetSphereMassTotal(float mass, float radius);
    bool SetBoxMassTotal(float mass, float lx, float ly, float lz);
    // direction: 1 x, 2 y, 3 z; length without the caps.
    bool SetCapsuleMassTotal(float mass, int direction, float radius, float length);
    bool SetCylinderMassTotal(float mass, int direction, float radius, float length);

private:
    dBodyID Id() const;
    bool CheckMass(bool valid) const;
    void ApplyMass(const dMass& m);

    nRef<nOpendeWorld> world;
    dBodyID id = nullptr;
};

#endif
