#ifndef ZRV_RPG_EXPLOSIONINFO_H
#define ZRV_RPG_EXPLOSIONINFO_H
// One row of the explosions table.
struct ZRV_RPG_ExplosionInfo
{
    int attack = 0;
    float radius = 0.0f;
};

#endif
