/*
 * Heals the owner in pulses while the countdown runs.
 */
#include "rpgcore/RPG_PowerRegeneration.h"
#include "rpgcore/RPG_Zorvan.h"
#include <algorithm>

bool RPG_PowerRegeneration::activate()
{
    if (!RPG_Power::activate())
        return false;
    m_accumulator = 0.0;
    return true;
}

void RPG_PowerRegeneration::update(double frameTime)
{
    countDown(frameTime);
    if (!isActive())
        return;
    m_accumulator += frameTime;
    if (m_accumulator > 0.2) {
        // At 20 per second, 0.25 s heals 5; at 2 per second 0.5 truncates to 0 and is raised to 1.
        const int heal = std::max(1, int(getHealthPerSecond(getLevel()) * m_accumulator));
        getOwner()->addHealth(heal);
        m_accumulator = 0.0;
    }
}
