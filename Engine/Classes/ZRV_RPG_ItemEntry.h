#ifndef ZRV_RPG_ITEMENTRY_H
#define ZRV_RPG_ITEMENTRY_H
// One line of a level's shop or enemy pool: the ID of a guns, power-ups or
// upgrades row (or an item name), the stock it started with, the pieces
// left, and the swing the shop adds to the three gadget prices.
#include "ZRV_DT_String.h"
#include "math/vector3.h"

struct ZRV_RPG_ItemEntry
{
    ZRV_DT_String id;
    int maximum = 0;
    int stock = 0;
    vector3 swing;
};

#endif
