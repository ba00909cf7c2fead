#ifndef ZRV_RPG_PROJECTILEINFO_H
#define ZRV_RPG_PROJECTILEINFO_H
// One row of the projectiles table; the velocity is the speed of full damage.
struct ZRV_RPG_ProjectileInfo
{
    int attack = 0;
    float velocity = 0.0f;
};

#endif
