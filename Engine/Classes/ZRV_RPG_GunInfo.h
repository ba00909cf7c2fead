#ifndef ZRV_RPG_GUNINFO_H
#define ZRV_RPG_GUNINFO_H
// One row of the guns table; the prices are in trash, common and rare gadgets.
#include "ZRV_DT_String.h"

struct ZRV_RPG_GunInfo
{
    int gun_type = 0;
    int attack = 0;
    int ammo = 0;
    ZRV_DT_String prototype;
    float prices[3] = {};
};

#endif
