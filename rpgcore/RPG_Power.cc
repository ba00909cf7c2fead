/*
 * Keeps one power's level and countdown. Activation looks up the duration of the current level and
 * hands it to setTime, which refuses level -1. Each update lowers the time left until the power
 * ends, and only starts and stops mark the owner changed, not the ticks between them.
 */
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include "kernel/nlog.h"

bool RPG_Power::activate()
{
    return setTime(getDuration(m_level));
}

void RPG_Power::update(double frameTime)
{
    countDown(frameTime);
}

bool RPG_Power::setLevel(int level)
{
    if (level != -1 && !isLevel(level)) {
        n_printf("RPG_Power: level %d of power %d is out of range -1..3!\n", level, m_index);
        return false;
    }
    m_level = level;
    return true;
}

void RPG_Power::setInactive()
{
    m_active = false;
    setOwnerChanged();
}

bool RPG_Power::setTime(double time)
{
    if (!isLevel(m_level))
        return false;
    m_time = time;
    m_active = true;
    setOwnerChanged();
    return true;
}

int RPG_Power::getShieldAbsorption(int) const
{
    return 0;
}

float RPG_Power::getTeleportRange(int) const
{
    return 0.0f;
}

float RPG_Power::getTeleportMinimum(int) const
{
    return 0.0f;
}

nString RPG_Power::getAttackExplosionId(int) const
{
    return nString();
}

float RPG_Power::getStopTimeRange(int) const
{
    return 0.0f;
}

// The test is strict, so a power at exactly 0 still runs until the next step with time in it.
void RPG_Power::countDown(double step)
{
    if (!m_active)
        return;
    m_time -= step;
    if (m_time < 0.0) {
        m_active = false;
        setOwnerChanged();
    }
}

void RPG_Power::setOwnerChanged()
{
    m_ptr_owner->setChanged(true);
}
