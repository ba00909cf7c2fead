/*
 * Starts the power, then raises low ammunition.
 */
#include "rpgcore/RPG_PowerTeleport.h"
#include "rpgcore/RPG_Zorvan.h"
#include <algorithm>

bool RPG_PowerTeleport::activate()
{
    if (!RPG_Power::activate())
        return false;
    RPG_Zorvan* hero = getOwner();
    const float minimum = getTeleportMinimum(getLevel());
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++) {
        const int maximum = hero->getMaxAmmo(type);
        // With a maximum of 100 and a minimum of 0.5 the target is 50: 30 rounds become 50, 80
        // stay.
        const int target = int(float(maximum) * minimum);
        if (target > hero->getAmmo(type))
            hero->setAmmo(type, std::clamp(target, 0, maximum));
    }
    return true;
}
