/*
 * Carries out the role-playing requests of game objects: each agent passed in is unwrapped to its
 * core agent, and hits, pick-ups and drops go to the world of the space that the first agent
 * belongs to. The named parameters instead go through the active level's space, which may be
 * absent. Questions that only a character can answer pass through characterOf, which gives null
 * for anything else. The constructor registers the one server and seeds the random numbers, so
 * getInstance gives null before it has run.
 */
#include "ZRV_RPG_Server.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Space.h"
#include "kernel/ntimeserver.h"
#include "rpgcore/RPG_Character.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_Random.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"

ZRV_RPG_Server* ZRV_RPG_Server::m_ptr_singleton = nullptr;

namespace {

RPG_World* worldOf(const ZRV_RPG_Agent* agent)
{
    return agent->getSpace()->getWorld();
}

const RPG_Character* characterOf(const ZRV_RPG_Agent* agent)
{
    // A null agent and one without a core agent also end as null, so callers test a single
    // pointer. The type test has to come before the static_cast, which checks nothing itself.
    const RPG_Agent* rpg = agent ? agent->getAgent() : nullptr;
    return rpg && rpg->isCharacter() ? static_cast<const RPG_Character*>(rpg) : nullptr;
}

}  // namespace

ZRV_RPG_Server::ZRV_RPG_Server()
    : m_map_actors(32), m_map_guns(32), m_map_powerups(32), m_map_explosions(32), m_map_projectiles(32),
      m_map_upgrades(32)
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
    // The time server must exist by now. The cast drops the fraction, so two starts at the same
    // whole time value get the same seed.
    RPG_Random::seed(unsigned(nTimeServer::Instance()->GetTime()));
}

ZRV_RPG_Server::~ZRV_RPG_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_RPG_Server::open()
{
    n_printf("ZRV_RPG_Server: Opening RPG server!\n");
    m_b_open = true;
    return true;
}

void ZRV_RPG_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_RPG_Server: Closing RPG server!\n");
    // Only the flag changes; the table rows stay as they were for a later open.
    m_b_open = false;
}

int ZRV_RPG_Server::random(int n) const
{
    // The remainder runs from 0 to n - 1, and n = 0 would divide by zero. With n = 20, a draw of
    // 45 gives 45 % 20 + 1 = 6.
    n_assert(n >= 1);
    return RPG_Random::next() % n + 1;
}

// The attacker decides: a character itself, a weapon through its owner.
bool ZRV_RPG_Server::areFriends(const ZRV_RPG_Agent* attacker, const ZRV_RPG_Agent* victim) const
{
    const RPG_Agent* a = attacker->getAgent();
    const RPG_Agent* decider = a->isCharacter() ? a : a->getOwner();
    // A weapon with no owner, or whose owner is no character, spares nobody.
    if (!decider || !decider->isCharacter())
        return false;
    const RPG_Character* c = static_cast<const RPG_Character*>(decider);
    // Tested before the victim is looked at, so a non-enemy spares even a victim that is no
    // character.
    if (c->isNonEnemy())
        return true;
    const RPG_Character* b = characterOf(victim);
    if (!b)
        return false;
    // An enemy of clan 2 spares a victim of clan 2, and one of clan 3 only if that victim is a
    // non-enemy.
    return b->isNonEnemy() || c->getClan() == b->getClan();
}

void ZRV_RPG_Server::addHit(ZRV_RPG_Agent* attacker, ZRV_RPG_Agent* victim)
{
    worldOf(attacker)->addHit(attacker->getAgent(), victim->getAgent());
}

void ZRV_RPG_Server::addHit(ZRV_RPG_Agent* attacker, ZRV_RPG_Agent* victim, float value)
{
    worldOf(attacker)->addHit(attacker->getAgent(), victim->getAgent(), value);
}

void ZRV_RPG_Server::pickObject(ZRV_RPG_Agent* character, ZRV_RPG_Agent* object)
{
    ZRV_CHECK(characterOf(character), "ptr_character->getAgent()->isCharacter()");
    worldOf(character)->pickUp(character->getAgent(), object->getAgent());
}

bool ZRV_RPG_Server::canPickObject(const ZRV_RPG_Agent* object) const
{
    const RPG_Agent* rpg = object->getAgent();
    if (rpg->getType() == RPG_Agent::ITEM)
        return true;
    if (rpg->getType() != RPG_Agent::POWERUP)
        return false;
    // Power-ups depend on the hero of the object's own world; without a hero there they can't be
    // picked up.
    const RPG_Zorvan* hero = worldOf(object)->getHero();
    return hero && hero->canUsePowerUp(*static_cast<const RPG_PowerUp*>(rpg));
}

void ZRV_RPG_Server::dropObject(ZRV_RPG_Agent* character, ZRV_RPG_Agent* object)
{
    ZRV_CHECK(characterOf(character), "ptr_character->getAgent()->isCharacter()");
    worldOf(character)->dropObject(character->getAgent(), object->getAgent());
}

void ZRV_RPG_Server::setOwner(ZRV_RPG_Agent* owner, ZRV_RPG_Agent* object)
{
    RPG_Agent* rpg = object->getAgent();
    if (!rpg->isOwnable())
        return;
    if (!owner) {
        rpg->setOwner(nullptr);
        return;
    }
    // An owner that is no character is ignored, and the object keeps the owner it had.
    if (characterOf(owner))
        rpg->setOwner(owner->getAgent());
}

void ZRV_RPG_Server::shareOwner(const ZRV_RPG_Agent* source, ZRV_RPG_Agent* target)
{
    const RPG_Agent* from = source->getAgent();
    RPG_Agent* to = target->getAgent();
    // An unowned source clears the target's owner, since its null is passed on too.
    if (from->isOwnable() && to->isOwnable())
        to->setOwner(from->getOwner());
}

ZRV_RPG_Agent* ZRV_RPG_Server::getOwnerObject(const ZRV_RPG_Agent* object) const
{
    return ZRV_RPG_Agent::of(object->getAgent()->getOwner());
}

int ZRV_RPG_Server::getHealth(const ZRV_RPG_Agent* agent) const
{
    const RPG_Character* character = characterOf(agent);
    return character ? character->getHealth() : 0;
}

int ZRV_RPG_Server::getMaxHealth(const ZRV_RPG_Agent* agent) const
{
    const RPG_Character* character = characterOf(agent);
    return character ? character->getMaxHealth() : 0;
}

ZRV_RPG_Space* ZRV_RPG_Server::activeSpace()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_Level* level = game ? game->getActiveLevel() : nullptr;
    return level ? level->getRPGSpace() : nullptr;
}

void ZRV_RPG_Server::setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value)
{
    if (ZRV_RPG_Space* space = activeSpace())
        space->setParam(name, value);
}

const ZRV_DT_Parameter& ZRV_RPG_Server::getParam(const ZRV_DT_String& name) const
{
    ZRV_RPG_Space* space = activeSpace();
    n_assert(space);
    return space->getParam(name);
}

bool ZRV_RPG_Server::isParam(const ZRV_DT_String& name) const
{
    ZRV_RPG_Space* space = activeSpace();
    return space && space->isParam(name);
}
