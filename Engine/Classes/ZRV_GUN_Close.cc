/*
 * Carries out melee strikes in two steps: fire only arms a strike, and the next update queries a
 * sphere around the aim position, picks one victim and disarms. The hit list is the base's
 * m_arr_hits, so chooseVictim has to run right after querySphere. The victim is pushed with or
 * without a role, but a hit is queued only when both sides have role agents.
 */
#include "ZRV_GUN_Close.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"

// Several calls before one update still give a single strike, since only a flag is set.
bool ZRV_GUN_Close::fire(ZRV_GO_GameObject* target)
{
    ZRV_GUN_Gun::fire(target);
    m_b_strike_pending = true;
    m_b_aiming = true;
    return true;
}

float ZRV_GUN_Close::getMaxRange() const
{
    return getParams() ? getParams()->getValue1() : 1.0f;
}

// Never a friend, and never the wielder itself.
bool ZRV_GUN_Close::mayStrike(ZRV_GO_GameObject* object) const
{
    ZRV_RPG_Agent* own = getRoleAgent();
    ZRV_RPG_Agent* other = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    // Without a role on both sides there is no friendship or ownership to ask about, so the object
    // may be struck.
    if (!own || !other)
        return true;
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    return !server->areFriends(own, other) && server->getOwnerObject(own) != other;
}

// Objects with a role win over those without; among equals the nearest,
// and the earlier on a tie.
ZRV_GO_GameObject* ZRV_GUN_Close::chooseVictim() const
{
    ZRV_GO_GameObject* candidate = nullptr;
    float best = 35000.0f;
    for (const ZRV_PHY_Server::Hit& hit : m_arr_hits) {
        const bool has_role = hit.object->getRoleAgent() != nullptr;
        const bool candidate_has_role = candidate && candidate->getRoleAgent();
        // For example, a wall at 0.5 is taken first, an agent at 1.2 then replaces it because it
        // has a role, and another wall at 0.3 is passed over after that.
        const bool considered = !candidate || (!candidate_has_role && (has_role || hit.distance < best)) ||
                                (has_role && hit.distance < best);
        if (considered && mayStrike(hit.object)) {
            candidate = hit.object;
            best = hit.distance;
        }
    }
    return candidate;
}

void ZRV_GUN_Close::update(double time, double frame_time, int frame_id)
{
    ZRV_GUN_Gun::update(time, frame_time, frame_id);
    if (!m_b_strike_pending)
        return;
    querySphere(getMaxRange());
    if (ZRV_GO_GameObject* victim = chooseVictim()) {
        if (getRoleAgent() && victim->getRoleAgent())
            queueHit(victim);
        push(victim, victim->getPosition() - m_m_aim.pos_component());
    }
    m_b_strike_pending = false;
    m_b_aiming = false;
}
