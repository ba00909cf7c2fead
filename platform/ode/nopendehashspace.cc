/*
 * Supplies the hash space that nOpendeSpace::Create asks for.
 */
#include "ode/nopendehashspace.h"

dSpaceID nOpendeHashSpace::CreateSpace(dSpaceID parent)
{
    return dHashSpaceCreate(parent);
}
