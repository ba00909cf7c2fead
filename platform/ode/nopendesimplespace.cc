/*
 * Supplies the simple space that nOpendeSpace::Create asks for.
 */
#include "ode/nopendesimplespace.h"

dSpaceID nOpendeSimpleSpace::CreateSpace(dSpaceID parent)
{
    return dSimpleSpaceCreate(parent);
}
