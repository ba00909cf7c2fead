/*
 * Passes hits and deaths from the role-playing world to the actors behind the agents, and counts
 * the kills in the space. An agent whose game object is missing or no actor gets no reaction.
 */
#include "ZRV_RPG_World.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Space.h"

namespace {

ZRV_GO_GameObject* gameObjectOf(const RPG_Agent* agent)
{
    const ZRV_RPG_Agent* own = ZRV_RPG_Agent::of(agent);
    return own ? own->getGameObject() : nullptr;
}

// Only characters answer hits and deaths.
ZRV_GO_Actor* characterOf(const RPG_Agent* agent)
{
    return dynamic_cast<ZRV_GO_Actor*>(gameObjectOf(agent));
}

}  // namespace

// A weapon's owner stands for the weapon.
void ZRV_RPG_World::onHit(RPG_Agent* attacker, RPG_Agent* victim)
{
    ZRV_GO_Actor* character = characterOf(victim);
    if (!character)
        return;
    const RPG_Agent* hitter = attacker && attacker->getOwner() ? attacker->getOwner() : attacker;
    character->hit(hitter ? gameObjectOf(hitter) : nullptr);
}

void ZRV_RPG_World::onKill(RPG_Agent* victim)
{
    if (ZRV_GO_Actor* character = characterOf(victim))
        character->die();
    // Counted even when no actor was found.
    m_ptr_space->countKill();
}
