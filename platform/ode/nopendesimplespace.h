#ifndef N_OPENDESIMPLESPACE_H
#define N_OPENDESIMPLESPACE_H
// An ODE simple space: every pair is tested.
#include "ode/nopendespace.h"

class nOpendeSimpleSpace : public nOpendeSpace
{
protected:
    dSpaceID CreateSpace(dSpaceID parent) override;
};

#endif
