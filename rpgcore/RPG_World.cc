/*
 * Runs the hit rules over a queue and keeps the agents of one level registered. Hits gather
 * through addHit until trigger, which updates the hero's powers, applies the queue in two passes
 * and drops what it went through. Damage goes from computeDamage, which works out the amount and
 * uses the hit up, to applyDamage, which lets the character reduce it and then tells the listener.
 * Created agents stand in both the list and the grid, and removal takes them out of both before
 * the reference is released.
 */
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Explosion.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Item.h"
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_Projectile.h"
#include "rpgcore/RPG_UsePoint.h"
#include "rpgcore/RPG_Zorvan.h"

namespace {

// Into [0, 1]; NaN (0 ÷ 0 from a radius or velocity of 0) counts as 0.
float clampUnit(float f)
{
    // Comparisons with NaN are false, so the outer test must be the one whose failure gives 0.
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

}  // namespace

// Cells of 16 m: scans of a few metres look at one to four of them.
RPG_World::RPG_World() : m_grid(16.0f), m_arr_hits(16, 16)
{
}

RPG_World::~RPG_World() = default;

void RPG_World::onHit(RPG_Agent*, RPG_Agent*)
{
}

void RPG_World::onKill(RPG_Agent*)
{
}

RPG_Agent* RPG_World::newAgent(int type)
{
    switch (type) {
    case RPG_Agent::CHARACTER: return new RPG_Character;
    case RPG_Agent::ZORVAN: return new RPG_Zorvan;
    case RPG_Agent::GUN: return new RPG_Gun;
    case RPG_Agent::EXPLOSION: return new RPG_Explosion;
    case RPG_Agent::PROJECTILE: return new RPG_Projectile;
    case RPG_Agent::POWERUP: return new RPG_PowerUp;
    case RPG_Agent::ITEM: return new RPG_Item;
    case RPG_Agent::USEPOINT: return new RPG_UsePoint;
    default: return nullptr;
    }
}

// An unknown type leaves the list and the grid untouched. A hero also needs the world in its
// stop-time power, which reads the hit queue directly.
RPG_Agent* RPG_World::createAgent(int type)
{
    RPG_Agent* agent = newAgent(type);
    if (!agent)
        return nullptr;
    m_agents.AddTail(&agent->m_node);
    agent->m_ptr_world = this;
    m_grid.add(agent, agent->m_box);
    if (type == RPG_Agent::ZORVAN) {
        RPG_Zorvan* hero = static_cast<RPG_Zorvan*>(agent);
        m_ref_hero = hero;
        hero->getStopTimePower()->setWorld(this);
    }
    return agent;
}

// Release comes last because it may delete the agent, which the steps before it still use.
// Clearing the world in the stop-time power makes its next update drop the held damage instead of
// reaching into this world.
bool RPG_World::removeAgent(RPG_Agent* agent)
{
    n_assert(agent && agent->m_ptr_world == this && agent->m_node.IsLinked());
    m_grid.remove(agent);
    agent->m_node.Remove();
    agent->m_ptr_world = nullptr;
    // Someone else may still hold the agent; it no longer acts in this world.
    RPG_Zorvan* hero = getHero();
    if (hero && hero == agent) {
        hero->getStopTimePower()->setWorld(nullptr);
        m_ref_hero.invalidate();
    }
    agent->Release();
    return true;
}

RPG_Zorvan* RPG_World::getHero() const
{
    return m_ref_hero.get_unsafe();
}

void RPG_World::addHit(RPG_Agent* attacker, RPG_Agent* victim, float value)
{
    RPG_Hit& hit = m_arr_hits.Append(RPG_Hit());
    hit.attacker = attacker;
    hit.victim = victim;
    hit.value = value;
}

void RPG_World::trigger(double frameTime)
{
    // Powers go first so that stop time can mark hits on its victims processed before the passes
    // below would apply them.
    if (RPG_Zorvan* hero = getHero())
        hero->updatePowers(frameTime);
    // Hits that the listener queues during the step wait for the next one.
    const int count = m_arr_hits.Size();
    applyHits(count, true);
    applyHits(count, false);
    dropHits(count);
}

// The attacker must be alive; applyHits checks that before calling. A hit counts as the hero's
// when the hero is the attacker or owns it, as with a gun.
bool RPG_World::isHeroHit(const RPG_Hit& hit)
{
    const RPG_Agent* attacker = hit.attacker.get_unsafe();
    if (attacker->getType() == RPG_Agent::ZORVAN)
        return true;
    const RPG_Agent* owner = attacker->getOwner();
    return owner && owner->getType() == RPG_Agent::ZORVAN;
}

// The first pass leaves the other hits unprocessed for the second, and the processed mark keeps
// the hero's hits from counting twice. A hit whose attacker or victim is gone is used up without
// damage.
void RPG_World::applyHits(int count, bool heroOnly)
{
    for (int i = 0; i < count; i++) {
        RPG_Hit& hit = m_arr_hits[i];
        if (hit.processed)
            continue;
        RPG_Agent* attacker = hit.attacker.get_unsafe();
        RPG_Agent* victim = hit.victim.get_unsafe();
        if (!attacker || !victim) {
            hit.processed = true;
            continue;
        }
        if (heroOnly && !isHeroHit(hit))
            continue;
        // The listener may queue hits, which moves the queue: `hit` is not used after this.
        const int damage = computeDamage(hit);
        if (damage != 0)
            applyDamage(attacker, victim, damage);
    }
}

// With 5 hits queued and a count of 3, entries 3 and 4 move to 0 and 1 and the size becomes 2, so
// late hits keep their order.
void RPG_World::dropHits(int count)
{
    const int left = m_arr_hits.Size() - count;
    for (int i = 0; i < left; i++)
        m_arr_hits[i] = m_arr_hits[count + i];
    m_arr_hits.SetFixedSize(left);
}

int RPG_World::computeDamage(RPG_Hit& hit)
{
    // Marked before any return, so a hit that does no damage is used up as well.
    hit.processed = true;
    RPG_Agent* attacker = hit.attacker.get_unsafe();
    const RPG_Agent* victim = hit.victim.get_unsafe();
    if (!attacker || !victim || !victim->isCharacter())
        return 0;
    switch (attacker->getType()) {
    case RPG_Agent::GUN: {
        int damage = static_cast<RPG_Gun*>(attacker)->getAttack();
        RPG_Agent* owner = attacker->getOwner();
        // The owner's bonus applies to guns only; explosions and projectiles keep their own
        // attack.
        if (owner && owner->isCharacter())
            static_cast<RPG_Character*>(owner)->modifyDamage(damage);
        return damage;
    }
    case RPG_Agent::EXPLOSION: {
        const RPG_Explosion* explosion = static_cast<RPG_Explosion*>(attacker);
        // The hit value is a distance here: at 5 of a radius of 10, an attack of 50 does 25, and
        // from the radius outwards it does 0.
        const float f = clampUnit(hit.value / explosion->getRadius());
        return int((1.0f - f) * float(explosion->getAttack()));
    }
    case RPG_Agent::PROJECTILE: {
        const RPG_Projectile* projectile = static_cast<RPG_Projectile*>(attacker);
        // Here the value is a speed: 5 against a reference of 10 halves the attack, and faster
        // hits do no more than the full attack.
        const float f = clampUnit(hit.value / projectile->getVelocity());
        return int(f * float(projectile->getAttack()));
    }
    default:
        return 0;
    }
}

void RPG_World::applyDamage(RPG_Agent* attacker, RPG_Agent* victim, int amount)
{
    if (!victim || !victim->isCharacter())
        return;
    RPG_Character* character = static_cast<RPG_Character*>(victim);
    // A hit that the shield swallows whole ends here, and the listener hears nothing of it.
    if (character->damage(amount) <= 0)
        return;
    if (character->getHealth() > 0)
        onHit(attacker, victim);
    else
        onKill(victim);
}

// An ownable object gets the receiver as owner, and an item also adds its name to a character. A
// power-up only passes its effect to the hero; the object itself stays in the world.
void RPG_World::pickUp(RPG_Agent* receiver, RPG_Agent* object)
{
    if (!receiver || !object)
        return;
    if (object->isOwnable()) {
        object->setOwner(receiver);
        if (object->getType() == RPG_Agent::ITEM && receiver->isCharacter())
            static_cast<RPG_Character*>(receiver)->addItem(static_cast<RPG_Item*>(object)->getName());
    } else if (object->getType() == RPG_Agent::POWERUP && receiver->getType() == RPG_Agent::ZORVAN) {
        static_cast<RPG_Zorvan*>(receiver)->applyPowerUp(*static_cast<RPG_PowerUp*>(object));
    }
}

void RPG_World::dropObject(RPG_Agent* owner, RPG_Agent* object)
{
    if (owner && object && object->getOwner() == owner)
        object->setOwner(nullptr);
}

void RPG_World::collectAgents(const vector3& centre, float radius, nArray<RPG_Agent*>& out, const RPG_Agent* excluded)
{
    out.Reset();
    m_grid.collect(centre, radius, out, excluded);
}
