/*
 * Answers the questions that a hand's decision graph asks on its way to a decision. A state takes
 * the hand from the graph context, looks at the hand, its hero or the agents nearby, and returns
 * the number of the state to go to next. Targets and decisions are stored in the hand, so the
 * states themselves keep nothing between calls. The aim and strike searches hold on to the present
 * target while it still passes their test, and go through the hero's neighbours only when it does
 * not.
 */
#include "ZRV_HandStates.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_ZorvanHand.h"
#include "ailib/AI_Agent.h"
#include "ik/nikbone.h"
#include "rpgcore/RPG_Gun.h"
#include <algorithm>
#include <cmath>

namespace {

// The cast is not checked: the context must be a ZRV_HandGraphContext with its hand set.
ZRV_ZorvanHand& handOf(AI_StateGraphContext& context)
{
    return *static_cast<ZRV_HandGraphContext&>(context).hand;
}

AI_Agent* heroAgent(const ZRV_ZorvanHand& hand)
{
    auto* agent = static_cast<ZRV_AI_Agent*>(hand.getHero()->getAIAgent());
    return agent ? agent->getAIAgent() : nullptr;
}

// Null means that the hero has no agent, which callers must tell from an empty list. The caller
// does not own the list.
const nArray<AI_Entity*>* neighbours(const ZRV_ZorvanHand& hand, float radius)
{
    AI_Agent* agent = heroAgent(hand);
    return agent ? &agent->getNeighbourAgents(radius) : nullptr;
}

// Alive and, when both have roles, not a friend of the hero.
bool isLivingFoe(const ZRV_ZorvanHand& hand, ZRV_GO_GameObject* object)
{
    // A null object counts as type 0, which must differ from ACTOR and HERO for the test below to
    // drop it. That test also has to come before the cast to ZRV_GO_Actor.
    const int type = object ? object->getType() : 0;
    if (type != ZRV_GO_GameObject::ACTOR && type != ZRV_GO_GameObject::HERO)
        return false;
    if (!static_cast<ZRV_GO_Actor*>(object)->isAlive())
        return false;
    auto* own = static_cast<ZRV_RPG_Agent*>(hand.getHero()->getRoleAgent());
    auto* other = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    return !(own && other && server && server->areFriends(own, other));
}

float horizontalDistance(const vector3& a, const vector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Rounding can push a cosine slightly past 1, where acos gives NaN and the range checks on the
// angle would all fail.
float clampedAcos(float c)
{
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

}  // namespace

std::uint16_t HandStateDecide::evaluate(AI_StateGraphContext& context)
{
    handOf(context).setDecision(m_i_decision);
    return m_i_next;
}

std::uint16_t HandStateIsHolding::evaluate(AI_StateGraphContext& context)
{
    const ZRV_ZorvanHand& hand = handOf(context);
    switch (m_i_what) {
        case ANYTHING: return answer(hand.getHeldObject() != nullptr);
        case GUN: return answer(hand.getGun() != nullptr);
        default: return answer(hand.getShootingGun() != nullptr);
    }
}

std::uint16_t HandStateIsDecisionRunning::evaluate(AI_StateGraphContext& context)
{
    const ZRV_ZorvanHand& hand = handOf(context);
    // The end counts as running: with a duration of 2, an age of 2 still answers yes and 2.1
    // answers no.
    return answer(!(hand.getDecisionAge() > hand.getDecisionDuration()));
}

std::uint16_t HandStateIsHeroWalking::evaluate(AI_StateGraphContext& context)
{
    return answer(handOf(context).getHero()->isWalking());
}

// A gun without a fixed range reaches everywhere, but a grenade launcher
// only 5 to 15 m.
bool HandStateIsEnemyInRange::isInGunRange(const ZRV_ZorvanHand& hand)
{
    ZRV_GO_GameObject* target = hand.getShootTarget();
    ZRV_GO_Gun* gun = hand.getGun();
    if (!target || !gun)
        return false;
    const float d = (target->getPosition() - hand.getHero()->getPosition()).len();
    const float lo = gun->getBehaviour()->getMinRange();
    const float hi = gun->getBehaviour()->getMaxRange();
    // A negative limit on either side means that the gun has no fixed range. Otherwise both ends
    // count: with 2 and 20, a target at exactly 20 is in range.
    if (lo >= 0.0f && hi >= 0.0f)
        return lo <= d && d <= hi;
    // The role agent is used right below without a null check, so the gun must have a role.
    n_assert2(gun->isRole(), "ptr_go_gun->isRole()");
    auto* agent = static_cast<ZRV_RPG_Agent*>(gun->getRoleAgent());
    const auto* rpg = static_cast<const RPG_Gun*>(agent->getAgent());
    if (rpg->getGunType() == ZRV_RPG_Server::G_MGL)
        return d >= 5.0f && d <= 15.0f;
    return true;
}

bool HandStateIsEnemyInRange::isEnemyWithin(const ZRV_ZorvanHand& hand, float radius)
{
    const nArray<AI_Entity*>* list = neighbours(hand, radius);
    if (!list)
        return false;
    const vector3& here = hand.getHero()->getPosition();
    for (AI_Entity* entity : *list) {
        ZRV_GO_GameObject* object = ZRV_AI_Agent::gameObjectOf(entity);
        // The distance is measured again between the game objects, so being in the neighbour list
        // is not enough.
        if (isLivingFoe(hand, object) && (object->getPosition() - here).len() <= radius)
            return true;
    }
    return false;
}

std::uint16_t HandStateIsEnemyInRange::evaluate(AI_StateGraphContext& context)
{
    const ZRV_ZorvanHand& hand = handOf(context);
    switch (m_i_range) {
        case GUN: return answer(isInGunRange(hand));
        case NEAR: return answer(isEnemyWithin(hand, hand.getHero()->getNearRange()));
        default: return answer(isEnemyWithin(hand, hand.getHero()->getFarRange()));
    }
}

std::uint16_t HandStateRandom::evaluate(AI_StateGraphContext&)
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    // Without a server the number is 1, which answers yes for any threshold of 1 or more.
    const int k = server ? server->random(m_i_n) : 1;
    return answer(k <= m_i_threshold);
}

// What the gun's aim beam rests on. A hand that lost its shooting gun has
// no shoot target.
std::uint16_t HandStateFindShootTarget::evaluate(AI_StateGraphContext& context)
{
    ZRV_ZorvanHand& hand = handOf(context);
    // Cleared first, so that a target from an earlier walk can't survive when the beam now rests
    // on nothing useful.
    hand.setShootTarget(nullptr);
    ZRV_GO_Gun* gun = hand.getShootingGun();
    ZRV_GO_GameObject* beam = gun ? gun->getBeamTarget() : nullptr;
    // Narrower than isLivingFoe, which would also accept a HERO.
    if (beam && beam->getType() == ZRV_GO_GameObject::ACTOR && isLivingFoe(hand, beam))
        hand.setShootTarget(beam);
    return answer(hand.getShootTarget() != nullptr);
}

// On the way there and within the arm's yaw and pitch limits.
bool HandStateFindAimTarget::isAimable(const ZRV_ZorvanHand& hand, ZRV_GO_GameObject* object)
{
    if (!isLivingFoe(hand, object))
        return false;
    ZRV_GO_Hero* hero = hand.getHero();
    auto* own = static_cast<ZRV_AI_Agent*>(hero->getAIAgent());
    ZRV_Level* level = static_cast<ZRV_Level*>(hero->getLevel());
    ZRV_AI_Space* space = level ? level->getAISpace() : nullptr;
    if (!own || !space || !space->getWorld().getNavigationMesh().isAccessible(own->getEntity()->getPosition(), object->getPosition()))
        return false;
    vector3 lo, hi;
    hand.getLimits(lo, hi);
    // The target as seen from the shoulder, in the hero's own space, so the hero's position and
    // heading drop out of the angles.
    const vector3 v = hero->getInverseWorldMatrix().transform_coord(object->getPosition()) - hand.getShoulder();
    const float flat = std::sqrt(v.x * v.x + v.z * v.z);
    // Straight above or below the shoulder there is no yaw, and the division below would be by
    // zero.
    if (flat < 1e-7f)
        return false;
    // Yaw is 0 along x and negative towards positive z: an offset of (1, 0, 1) gives 1 / 1.414, so
    // about 0.785, which becomes -0.785.
    float yaw = clampedAcos(v.x / flat);
    if (v.z > 0.0f)
        yaw = -yaw;
    const float length = std::sqrt(flat * flat + v.y * v.y);
    // Upwards is negative: an offset of (1, 1, 0) gives about -0.785.
    float pitch = clampedAcos(flat / length);
    if (v.y > 0.0f)
        pitch = -pitch;
    return lo.y <= yaw && yaw <= hi.y && lo.z <= pitch && pitch <= hi.z;
}

std::uint16_t HandStateFindAimTarget::evaluate(AI_StateGraphContext& context)
{
    ZRV_ZorvanHand& hand = handOf(context);
    ZRV_GO_GameObject* current = hand.getAimTarget();
    // The present target only has to stay aimable; the near range below limits new targets alone.
    if (current && current->getAIAgent() && isAimable(hand, current))
        return answer(true);
    const float range = hand.getHero()->getNearRange();
    if (const nArray<AI_Entity*>* list = neighbours(hand, range)) {
        // The hero's agent can't be null here, since neighbours returned a list.
        const vector3& here = static_cast<ZRV_AI_Agent*>(hand.getHero()->getAIAgent())->getEntity()->getPosition();
        for (AI_Entity* entity : *list) {
            ZRV_GO_GameObject* object = ZRV_AI_Agent::gameObjectOf(entity);
            if ((entity->getPosition() - here).len() <= range && isAimable(hand, object)) {
                hand.setAimTarget(object);
                return answer(true);
            }
        }
    }
    hand.setAimTarget(nullptr);
    return answer(false);
}

// Within arm's reach, on the hand's side of the hero's heading; the angles
// are compared as they are.
bool HandStateFindStrikeTarget::isStrikeable(const ZRV_ZorvanHand& hand, ZRV_GO_GameObject* object)
{
    if (!isLivingFoe(hand, object))
        return false;
    ZRV_GO_Hero* hero = hand.getHero();
    auto* own = static_cast<ZRV_AI_Agent*>(hero->getAIAgent());
    auto* other = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
    if (!own || !other)
        return false;
    const AI_Entity* a = own->getEntity();
    const AI_Entity* b = other->getEntity();
    // The gap between the two bodies may be at most 0.5, with height left out. Two radii of 0.4
    // allow 1.3 between the centres.
    if (horizontalDistance(a->getPosition(), b->getPosition()) > AI_Obstacle::radiusOf(*a) + AI_Obstacle::radiusOf(*b) + 0.5f)
        return false;
    vector3 d = b->getPosition() - a->getPosition();
    d.y = 0.0f;
    if (d.len() < 1e-7f)
        return false;
    d.norm();
    // Acos covers only half a turn, so positive z is mapped to the other half: direction (0, 0,
    // -1) gives about 1.57 and (0, 0, 1) about 4.71.
    float angle = clampedAcos(d.x);
    if (d.z > 0.0f)
        angle = 6.2831855f - angle;
    const float heading = hero->getRotation().y;
    // The window reaches about 70 degrees to the hand's own side and 15 to the other. With a
    // heading of 1.0 the left hand covers 0.74 to 2.22 and the right hand -0.22 to 1.26.
    if (hand.isLeft())
        return heading - 0.26f <= angle && angle <= heading + 1.22f;
    return heading - 1.22f <= angle && angle <= heading + 0.26f;
}

std::uint16_t HandStateFindStrikeTarget::evaluate(AI_StateGraphContext& context)
{
    ZRV_ZorvanHand& hand = handOf(context);
    ZRV_GO_GameObject* current = hand.getStrikeTarget();
    if (current && current->getAIAgent() && isStrikeable(hand, current))
        return answer(true);
    // The radius of 3 only gathers candidates; isStrikeable applies the real reach.
    if (const nArray<AI_Entity*>* list = neighbours(hand, 3.0f)) {
        for (AI_Entity* entity : *list) {
            ZRV_GO_GameObject* object = ZRV_AI_Agent::gameObjectOf(entity);
            if (isStrikeable(hand, object)) {
                hand.setStrikeTarget(object);
                return answer(true);
            }
        }
    }
    // Nobody qualifies, so the old target that failed the test above is dropped too.
    hand.setStrikeTarget(nullptr);
    return answer(false);
}
