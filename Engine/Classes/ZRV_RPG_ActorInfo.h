#ifndef ZRV_RPG_ACTORINFO_H
#define ZRV_RPG_ACTORINFO_H
// One row of the actors table.
#include "ZRV_DT_String.h"

struct ZRV_RPG_ActorInfo
{
    int health = 0;
    int clan = 0;
    bool merchant = false;
    ZRV_DT_String dialog;
};

#endif
