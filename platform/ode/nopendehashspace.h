#ifndef N_OPENDEHASHSPACE_H
#define N_OPENDEHASHSPACE_H
// An ODE multi-resolution hash space.
#include "ode/nopendespace.h"

class nOpendeHashSpace : public nOpendeSpace
{
protected:
    dSpaceID CreateSpace(dSpaceID parent) override;
};

#endif
