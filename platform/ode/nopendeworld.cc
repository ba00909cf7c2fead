#include "ode/nopendeworld.h"
#include "ode/nodemath.h"
#include "kernel/nlog.h"

nOpendeWorld::nOpendeWorld() :
    id(dWorldCreate())
{
    // ODE 0.16 can also average speeds over samples and wait out an idle
    // time; one sample and no idle time keep the plain rule: a body sleeps
    // after the given number of slow steps.
    dWorldSetAutoDisableAverageSamplesCount(id, 1);
    dWorldSetAutoDisableTime(id, 0);
}

nOpendeWorld::~nOpendeWorld()
{
    dWorldDestroy(id);
}

void nOpendeWorld::SetGravity(const vector3& g)
{
    dWorldSetGravity(id, g.x, g.y, g.z);
}

vector3 nOpendeWorld::GetGravity() const
{
    dVector3 g;
    dWorldGetGravity(id, g);
    return n_odeToVector3(g);
}

void nOpendeWorld::SetQuickStepNumIterations(int n)
{
    dWorldSetQuickStepNumIterations(id, n);
}

void nOpendeWorld::SetAutoDisableFlag(bool on)
{
    dWorldSetAutoDisableFlag(id, on ? 1 : 0);
}

void nOpendeWorld::SetAutoDisableLinearThreshold(float t)
{
    dWorldSetAutoDisableLinearThreshold(id, t);
}

void nOpendeWorld::SetAutoDisableAngularThreshold(float t)
{
    dWorldSetAutoDisableAngularThreshold(id, t);
}

void nOpendeWorld::SetAutoDisableSteps(int steps)
{
    dWorldSetAutoDisableSteps(id, steps);
}

void nOpendeWorld::QuickStep(float dt)
{
    if (!(dt > 0.0f)) {
        n_printf("nOpendeWorld: refused a step of %g s in '%s'\n", double(dt), GetFullName().Get());
        return;
    }
    dWorldQuickStep(id, dt);
}
