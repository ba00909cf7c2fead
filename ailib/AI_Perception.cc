/*
 * Decides which enemy an agent perceives and whether it can get at it. Sight and hearing share one
 * scheme: drop an invalid enemy, keep the current one if it still passes the test, else make the
 * nearest passing enemy current, or none. Distances ignore height, and are mostly compared as
 * squares to spare the root. The room test instead weighs the obstacles around the enemy against a
 * fixed capacity.
 */
#include "ailib/AI_Perception.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "ailib/AI_World.h"
#include <cmath>

using namespace AI_Geometry;

namespace {

const AI_Agent* asAgent(const AI_Entity& entity)
{
    return entity.getKind() == AI_Entity::AGENT ? static_cast<const AI_Agent*>(&entity) : nullptr;
}

bool isVisible(const AI_Entity& entity)
{
    // Entities that are not agents have no visibility of their own and count as visible.
    const AI_Agent* agent = asAgent(entity);
    return !agent || agent->isVisible();
}

bool isAudible(const AI_Entity& entity)
{
    const AI_Agent* agent = asAgent(entity);
    return !agent || agent->isAudible();
}

bool canHear(const AI_StateContext& context, const AI_Entity& entity)
{
    float range = context.agent->getEarshot();
    // The entity heard last is heard out to twice the earshot, so an enemy at the edge does not
    // flicker in and out: with earshot 10 it is kept up to 20.
    if (context.lastHeard.get() == &entity)
        range *= 2.0f;
    return isAudible(entity) && AI_Perception::isWithin(*context.agent, entity, range);
}

// The nearest of the agent's enemies within the radius, other than the current
// enemy, that passes the test; the first one on ties.
template <class Test> AI_Entity* nearestEnemy(AI_Agent& agent, float radius, const Test& test)
{
    const AI_Entity* current = agent.getCurrentEnemy();
    AI_Entity* best = nullptr;
    float bestSq = 0.0f;
    for (AI_Entity* e : agent.getEnemies(radius)) {
        // The callers have already tested the current enemy and found it wanting, so it is not
        // tested again.
        if (e == current || !test(*e))
            continue;
        const float sq = distanceSqXZ(agent.getPosition(), e->getPosition());
        if (!best || sq < bestSq) {
            best = e;
            bestSq = sq;
        }
    }
    return best;
}

// Share of the room around an enemy of radius r that a body of radius x takes up, in steps: with r
// = 1, a radius of 2.5 weighs 1.5.
float weight(float x, float r)
{
    if (x <= r) return 1.0f;
    if (x <= 2.0f * r) return 1.2f;
    if (x <= 3.0f * r) return 1.5f;
    if (x <= 4.0f * r) return 2.0f;
    return 3.0f;
}

}  // namespace

bool isInHorizontalReach(const AI_Agent& agent, const AI_Entity& entity, float margin)
{
    const float reach = agent.getRadius() + AI_Obstacle::radiusOf(entity) + margin;
    return distanceSqXZ(agent.getPosition(), entity.getPosition()) <= reach * reach;
}

namespace AI_Perception
{

bool isInReach(const AI_Agent& agent, const AI_Entity& enemy)
{
    return isInHorizontalReach(agent, enemy, float(agent.getReflex()) * agent.getWalkSpeed());
}

bool isWithin(const AI_Agent& agent, const AI_Entity& enemy, float distance)
{
    return distanceSqXZ(agent.getPosition(), enemy.getPosition()) <= distance * distance;
}

bool canSee(const AI_Agent& agent, const AI_Entity& entity, bool seesInvisible)
{
    if (!seesInvisible && !isVisible(entity))
        return false;
    if (!isWithin(agent, entity, agent.getSightRange()))
        return false;
    const float half = agent.getFieldOfView() * 0.5f;
    const float off = std::fabs(angleOf(entity.getPosition() - agent.getPosition()) - agent.getRotation().y);
    // The difference may come out near a full turn though the directions are close: in degrees,
    // facing -179 with the entity at 179 gives 358, which a field of 90 accepts since it is not
    // below 315.
    if (off > half && off < 2.0f * float(M_PI) - half)
        return false;
    // The mesh query comes last, after the simpler tests; an agent without a world sees nothing.
    const AI_World* world = agent.getWorld();
    return world && world->getNavigationMesh().isAccessible(agent.getPosition(), entity.getPosition());
}

bool lookAround(AI_StateContext& context, bool seesInvisible)
{
    AI_Agent& agent = *context.agent;
    agent.dropInvalidEnemy();
    const AI_Entity* current = agent.getCurrentEnemy();
    if (current && canSee(agent, *current, seesInvisible))
        return true;
    AI_Entity* seen = nearestEnemy(agent, agent.getSightRange(),
                                   [&](const AI_Entity& e) { return canSee(agent, e, seesInvisible); });
    // A null result is stored too, so an agent that sees nobody loses its current enemy.
    agent.setCurrentEnemy(seen);
    return seen != nullptr;
}

bool listen(AI_StateContext& context)
{
    AI_Agent& agent = *context.agent;
    agent.dropInvalidEnemy();
    AI_Entity* current = agent.getCurrentEnemy();
    if (current && canHear(context, *current)) {
        context.lastHeard.set(current);
        return true;
    }
    AI_Entity* heard =
        nearestEnemy(agent, agent.getEarshot(), [&](const AI_Entity& e) { return canHear(context, e); });
    agent.setCurrentEnemy(heard);
    // Also clears the memory when nobody is heard, which ends the doubled range for the former
    // entity.
    context.lastHeard.set(heard);
    return heard != nullptr;
}

bool hasRoomAround(AI_Agent& agent)
{
    // No enemy, or one that is not an agent, counts as having room.
    AI_Entity* enemy = agent.getEnemy();
    if (!enemy || enemy->getKind() != AI_Entity::AGENT)
        return true;
    const float r = AI_Obstacle::radiusOf(*enemy);
    const float own = weight(agent.getRadius(), r);
    float capacity = 6.0f;
    for (const AI_Entity* x : static_cast<AI_Agent*>(enemy)->getNeighbourObstacles(3.0f * r)) {
        if (x == &agent)
            continue;
        // Measures from the enemy's centre to the obstacle's near edge: with r = 1, an obstacle of
        // radius 0.5 still counts at distance 3.5.
        if (distanceXZ(enemy->getPosition(), x->getPosition()) - AI_Obstacle::radiusOf(*x) <= 3.0f * r) {
            capacity -= weight(AI_Obstacle::radiusOf(*x), r);
            // What is left must hold the agent's own weight. With all radii equal, five neighbours
            // leave 1 of 6, just enough for the agent; a sixth leaves 0 and the answer is no.
            if (capacity < own)
                return false;
        }
    }
    return true;
}

}  // namespace AI_Perception
