/*
 * Holds damage back from listed victims and pays it out later. While the power runs, each update
 * computes the queued hits on them, which takes those hits from the world, and adds up the sums.
 * The first update after the end applies the sums and empties the list; without a world they are
 * dropped.
 */
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"

void RPG_PowerStopTime::update(double frameTime)
{
    countDown(frameTime);
    if (!m_ptr_world) {
        m_arr_victims.Reset();
        return;
    }
    if (isActive())
        holdBackHits();
    else
        releaseVictims();
}

// A second entry for the same agent would stay at 0, because findVictim returns the first match.
void RPG_PowerStopTime::addVictim(RPG_Agent* agent)
{
    m_arr_victims.Append({nRef<RPG_Agent>(agent), 0});
}

void RPG_PowerStopTime::holdBackHits()
{
    for (int i = 0; i < m_ptr_world->getHitsNumber(); i++) {
        RPG_Hit& hit = m_ptr_world->getHit(i);
        RPG_Agent* victim = hit.victim.get_unsafe();
        if (hit.processed || !victim || !victim->isCharacter())
            continue;
        Victim* entry = findVictim(victim);
        if (!entry)
            continue;
        // Computing the damage marks the hit processed, so the world skips it.
        entry->damage += m_ptr_world->computeDamage(hit);
    }
}

void RPG_PowerStopTime::releaseVictims()
{
    // A victim deleted meanwhile reads as null and is passed over.
    for (int i = 0; i < m_arr_victims.Size(); i++) {
        RPG_Agent* victim = m_arr_victims[i].agent.get_unsafe();
        const int damage = m_arr_victims[i].damage;
        if (victim && damage > 0)
            m_ptr_world->applyDamage(getOwner(), victim, damage);
    }
    m_arr_victims.Reset();
}

RPG_PowerStopTime::Victim* RPG_PowerStopTime::findVictim(const RPG_Agent* agent)
{
    for (Victim& entry : m_arr_victims)
        if (entry.agent == agent)
            return &entry;
    return nullptr;
}
