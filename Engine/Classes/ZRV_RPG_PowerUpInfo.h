#ifndef ZRV_RPG_POWERUPINFO_H
#define ZRV_RPG_POWERUPINFO_H
// One row of the power-ups table; the subtype is the gun type of ammunition
// and the gadget class of gadgets.
#include "ZRV_DT_String.h"

struct ZRV_RPG_PowerUpInfo
{
    int powerup_type = 0;
    int subtype = 0;
    int amount = 0;
    float prices[3] = {};
    ZRV_DT_String prototype;
};

#endif
