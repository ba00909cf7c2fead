#ifndef ZRV_RPG_ZORVANCHARACTERISTICS_H
#define ZRV_RPG_ZORVANCHARACTERISTICS_H
// The hero's characteristics from the hero file and the powers grid, by gun
// type, energy level, attack-bonus level and power level.
#include "ZRV_Check.h"
#include "ZRV_DT_String.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"

struct ZRV_RPG_ZorvanCharacteristics
{
    static constexpr int LEVELS = 4;

    int getMaxAmmo(int gun_type) const
    {
        ZRV_CHECK(gun_type >= 0 && gun_type < RPG_ZORVAN_GUNS, "gun_type<RPG_ZORVAN_GUNS");
        return max_ammo[gun_type];
    }
    // The powers grid's text of a power at a level.
    const ZRV_DT_String& getPowerString(int power, int level) const
    {
        n_assert(power >= 0 && power < RPG_POWER_NUMBER && level >= 0 && level < LEVELS);
        return power_texts[power][level];
    }

    int health = 100;
    int clan = 1;
    int max_ammo[RPG_ZORVAN_GUNS] = {};
    int capsule_holders[LEVELS] = {};
    float attack_bonus[LEVELS] = {};
    double durations[RPG_POWER_NUMBER][LEVELS] = {};
    ZRV_DT_String power_texts[RPG_POWER_NUMBER][LEVELS];
    double speed_factors[LEVELS] = {};
    float telekinesis_values[LEVELS] = {};
    float cloaking_factors[LEVELS] = {};
    int shield_absorption[LEVELS] = {};
    float teleport_minimum[LEVELS] = {};
    float teleport_range[LEVELS] = {};
    ZRV_DT_String attack_explosions[LEVELS];
    int regeneration[LEVELS] = {};
    float stop_time_range[LEVELS] = {};
};

#endif
