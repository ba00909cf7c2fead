#ifndef N_OPENDEWORLD_H
#define N_OPENDEWORLD_H
// An ODE world. Bodies are created in it by its path (nOpendeBody::Create).
#include "kernel/nroot.h"
#include "math/vector3.h"
#include <ode/ode.h>

class nOpendeWorld : public nRoot
{
public:
    nOpendeWorld();
    ~nOpendeWorld() override;

    dWorldID GetId() const { return id; }

    void SetGravity(const vector3& g);
    vector3 GetGravity() const;
    void SetQuickStepNumIterations(int n);
    void SetAutoDisableFlag(bool on);
    // ODE compares the squared speeds with the squared thresholds.
    void SetAutoDisableLinearThreshold(float t);
    void SetAutoDisableAngularThreshold(float t);
    void SetAutoDisableSteps(int steps);
    // dWorldQuickStep; a step that is not positive is refused with a log line.
    void QuickStep(float dt);

private:
    dWorldID id;
};

#endif
