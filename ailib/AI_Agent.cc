// The agent's decisions, acts, perception and settings; its locomotion and
// steering steps are in AI_Agent_steering.cc.
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "ailib/AI_StateGraph.h"
#include "ailib/AI_World.h"
#include <cstdlib>

using namespace AI_Geometry;

AI_Agent::AI_Agent() : AI_Obstacle(AI_Entity::AGENT), m_context(this)
{
    // The path follower begins with the obstacle's starting radius; later changes reach it through
    // setRadius.
    m_pathFollower.setRadius(getRadius());
}

// Leaves the world here, while the agent's own part still stands.
AI_Agent::~AI_Agent()
{
    if (AI_World* world = getWorld())
        world->removeEntity(this);
}

void AI_Agent::setActive(bool active)
{
    AI_World* world = getWorld();
    if (world) {
        // The base class stores the new flag only at the end, so isActive still gives the old
        // state here and the world hears of real changes only.
        if (active && !isActive())
            world->activate(this);
        else if (!active && isActive())
            world->deactivate(this);
    }
    AI_Entity::setActive(active);
}

void AI_Agent::setRadius(float radius)
{
    AI_Obstacle::setRadius(radius);
    m_pathFollower.setRadius(getRadius());
    recomputeDistances();
}

void AI_Agent::setWalkSpeed(float speed)
{
    m_f_walkSpeed = speed;
    recomputeDistances();
}

// With radius 0.5 and walk speed 1, near becomes 1.5 and far 2.0. A distance marked as fixed keeps
// its value.
void AI_Agent::recomputeDistances()
{
    if (!m_b_nearFixed)
        m_f_nearDistance = getRadius() + m_f_walkSpeed;
    if (!m_b_farFixed)
        m_f_farDistance = getRadius() + 1.5f * m_f_walkSpeed;
}

// Clearing the mark does not bring the computed distance back at once; that happens at the next
// setRadius or setWalkSpeed.
void AI_Agent::setNearDistance(bool fixed, float distance)
{
    m_b_nearFixed = fixed;
    if (distance >= 0.0f)
        m_f_nearDistance = distance;
}

void AI_Agent::setFarDistance(bool fixed, float distance)
{
    m_b_farFixed = fixed;
    if (distance >= 0.0f)
        m_f_farDistance = distance;
}

void AI_Agent::setReflex(double period)
{
    m_d_decisionPeriod = period;
    m_d_decisionTimer = period;
}

void AI_Agent::setClan(int clan)
{
    // In this mode an enemy is defined by differing from the agent's own clan, so a new clan makes
    // both the stored enemy and the enemy list stale.
    if (m_i_enemyMode == OTHERS) {
        m_ref_currentEnemy.invalidate();
        m_b_enemiesDirty = true;
    }
    m_i_clan = clan;
}

void AI_Agent::setHuntedClan(int clan)
{
    if (m_i_enemyMode == CLAN && clan != m_i_huntedClan) {
        m_ref_currentEnemy.invalidate();
        m_b_enemiesDirty = true;
    }
    m_i_huntedClan = clan;
}

void AI_Agent::setEnemyMode(int mode)
{
    // HERO needs no mark because getEnemies builds that list on each call. The current enemy stays
    // stored until dropInvalidEnemy tests it against the new mode.
    if (mode != m_i_enemyMode && (mode == OTHERS || mode == CLAN))
        m_b_enemiesDirty = true;
    m_i_enemyMode = mode;
}

// Decides first and then runs the act, so a new decision takes effect in the same frame. A dead
// agent returns before its timers advance.
void AI_Agent::update(double frameTime)
{
    if (m_i_act == DEATH)
        return;
    m_d_decisionTimer += frameTime;
    m_d_neighbourTimer += frameTime;
    if (m_d_decisionTimer >= m_d_decisionPeriod && m_b_aiEnabled && m_ptr_stateGraph) {
        m_context.elapsedTime += float(m_d_decisionTimer);
        // A graph that reports failure leaves the agent standing in a plain wait.
        if (!m_ptr_stateGraph->evaluate(m_context))
            stop();
        // The overshoot is dropped: with a period of 0.2 and frames of 0.15, the graph runs at 0.3
        // and counting starts again from 0.
        m_d_decisionTimer = 0.0;
    }
    switch (m_i_act) {
    case WAIT: updateWait(frameTime); break;
    case WALK: updateWalk(frameTime); break;
    case WANDER: updateWander(frameTime); break;
    case TURN: updateTurn(frameTime); break;
    case ATTACK:
        // Once the game side reports the end of an attack, the next one starts, turning first if
        // the enemy has moved out of line.
        if (m_b_attackFinished)
            attack(getEnemy());
        break;
    default: break;
    }
}

// Only a wait started by waitFor runs out. It leads into a turn with a new plan, and updateTurn
// then resumes the pending act that waitStuck left.
void AI_Agent::updateWait(double dt)
{
    if (!m_b_waiting)
        return;
    m_d_waitTimer += dt;
    if (m_d_waitTimer >= m_d_waitDelay) {
        m_b_waiting = false;
        m_i_act = TURN;
        m_b_replan = true;
    }
}

void AI_Agent::resetDecisions()
{
    m_b_attackFinished = false;
    m_b_waiting = false;
    m_b_replan = false;
    m_i_act = WAIT;
    m_i_pendingAct = 0;
    m_f_turnDirection = 0.0f;
    m_context.currentIndex = m_context.startIndex;
    // A full timer lets the next update evaluate the graph without delay, from the start state set
    // above.
    m_d_decisionTimer = m_d_decisionPeriod;
}

// The resulting wait has no timer and lasts until another act is set. The chase target, enemy and
// waypoints are kept.
void AI_Agent::stop()
{
    m_i_act = WAIT;
    m_i_pendingAct = 0;
    m_f_turnDirection = 0.0f;
    m_b_attackFinished = false;
    m_b_waiting = false;
    m_b_replan = false;
}

// Clears the pending act, so a caller that wants to resume something must set it afterwards, as
// waitStuck does.
void AI_Agent::waitFor(double delay)
{
    m_i_pendingAct = 0;
    m_d_waitDelay = delay;
    m_f_turnDirection = 0.0f;
    m_b_replan = false;
    m_d_waitTimer = 0.0;
    m_i_act = WAIT;
    m_b_attackFinished = false;
    m_b_waiting = true;
}

// The turn before a walk and the pause of a stuck walker count as walking, so repeated orders do
// not restart the movement.
bool AI_Agent::isWalking() const
{
    return m_i_act == WALK || ((m_i_act == WAIT || m_i_act == TURN) && m_i_pendingAct == WALK);
}

// For an agent already walking to a point, only the target point changes. refreshChaseTarget later
// sees that it differs from the last planned target and asks for the new path.
void AI_Agent::walkTo(const vector3& point)
{
    if (!isWalking()) {
        stop();
        m_i_act = TURN;
        m_i_pendingAct = WALK;
        m_v_lastPlannedTarget = point;
        m_b_replan = true;
    } else if (m_ref_chaseTarget.isValid()) {
        m_v_lastPlannedTarget = point;
        m_b_replan = true;
    }
    // Walking on without a chase target keeps the running path until the next plan.
    m_v_targetPoint = point;
    m_ref_chaseTarget.invalidate();
}

void AI_Agent::turnTo(float angle)
{
    // A plain turn under way keeps its first angle; further calls are ignored until it ends.
    if (m_i_act == TURN && m_i_pendingAct == 0)
        return;
    stop();
    m_i_act = TURN;
    m_f_wantedAngle = angle;
    chooseTurnDirection();
}

// Repeating the call for the same entity while walking changes nothing; refreshChaseTarget follows
// its movement. The reference is set last because the comparison above needs the old one.
void AI_Agent::chase(AI_Entity* entity)
{
    if (!entity) {
        stop();
        m_ref_chaseTarget.invalidate();
        return;
    }
    if (isWalking()) {
        if (entity != getChaseTarget()) {
            m_b_replan = true;
            m_v_targetPoint = m_v_lastPlannedTarget = entity->getPosition();
        }
    } else {
        m_f_turnDirection = 0.0f;
        m_b_attackFinished = false;
        m_b_waiting = false;
        m_i_act = TURN;
        m_i_pendingAct = WALK;
        m_b_replan = true;
        m_v_targetPoint = m_v_lastPlannedTarget = entity->getPosition();
    }
    m_ref_chaseTarget.set(entity);
}

void AI_Agent::attack(AI_Entity* entity)
{
    m_ref_currentEnemy.set(entity);
    // A running attack is not restarted; only the enemy reference changes.
    if (m_i_act == ATTACK && !m_b_attackFinished)
        return;
    stop();
    if (entity) {
        aimAlong(entity->getPosition() - getPosition());
        const float off = m_f_wantedAngle - getRotation().y;
        // The agent strikes at once when it faces the enemy within 0.087 radians, about 5 degrees.
        // With rotation 1.0, a wanted angle of 1.05 attacks now, while 1.2 turns first and keeps
        // the attack pending.
        if (!(off > -0.087f && off < 0.087f)) {
            m_i_act = TURN;
            m_i_pendingAct = ATTACK;
            chooseTurnDirection();
            return;
        }
    }
    m_i_act = ATTACK;
}

void AI_Agent::wander()
{
    if (m_i_act == WANDER || ((m_i_act == WAIT || m_i_act == TURN) && m_i_pendingAct == WANDER))
        return;
    m_f_turnDirection = 0.0f;
    m_b_attackFinished = false;
    m_b_waiting = false;
    m_i_act = TURN;
    m_i_pendingAct = WANDER;
    m_b_replan = true;
    // Picks a random angle from 0.01 to 3.14 radians. The requested plan makes updateTurn run
    // findFreeHeading on it before the agent sets off.
    m_v_heading = rotateY(vector3(1.0f, 0.0f, 0.0f), float(std::rand() % 314 + 1) * 0.01f);
}

// The bits stay until clearFeedback, while the separate flag drives update. Clearing the
// ATTACKFINISHED bit therefore does not cancel the next attack.
void AI_Agent::addFeedback(int code)
{
    m_i_feedback |= code;
    if (code & ATTACKFINISHED)
        m_b_attackFinished = true;
}

AI_Entity* AI_Agent::getEnemy()
{
    dropInvalidEnemy();
    return getCurrentEnemy();
}

void AI_Agent::dropInvalidEnemy()
{
    if (m_ref_currentEnemy.isValid() && !isValidEnemy(getCurrentEnemy()))
        m_ref_currentEnemy.invalidate();
}

bool AI_Agent::isValidEnemy(const AI_Entity* entity) const
{
    if (!entity)
        return false;
    // Stays null for an entity that is not an agent, so OTHERS and CLAN reject it, while the hero
    // may be of another kind.
    const AI_Agent* agent = entity->getKind() == AI_Entity::AGENT ? static_cast<const AI_Agent*>(entity) : nullptr;
    if (agent && agent->isIgnored())
        return false;
    switch (m_i_enemyMode) {
    case HERO: return getWorld() && entity == getWorld()->getHero();
    case OTHERS: return agent && agent->getClan() != m_i_clan;
    case CLAN: return agent && agent->getClan() == m_i_huntedClan;
    default: return false;
    }
}

// The query radius only grows: after requests for 3, 5 and 3 the list still covers 5. Callers may
// get entities beyond the radius they asked for and must test distances themselves.
void AI_Agent::updateNeighbours(float radius)
{
    AI_World* world = getWorld();
    bool query = false;
    if (radius > m_f_queryRadius + EPSILON) {
        m_f_queryRadius = radius;
        query = true;
    } else {
        // Within the known radius, the list is renewed when it is older than one decision period
        // or the world's change counter has moved.
        query = m_d_neighbourTimer > m_d_decisionPeriod || (world && world->getChangeCounter() != m_i_changeSnapshot);
    }
    if (!query)
        return;
    if (world) {
        world->collectAgents(getPosition(), m_f_queryRadius, m_arr_neighbours, this);
        m_i_changeSnapshot = world->getChangeCounter();
    } else {
        m_arr_neighbours.Reset();
    }
    m_d_neighbourTimer = 0.0;
    // The derived lists are rebuilt lazily, each on its next request.
    m_b_obstaclesDirty = m_b_agentsDirty = m_b_enemiesDirty = true;
}

// Keeps only obstacles and agents, which lets findBlockingEntity cast the entries to AI_Obstacle.
// The returned reference is to a member that a later call may refill.
const nArray<AI_Entity*>& AI_Agent::getNeighbourObstacles(float radius)
{
    updateNeighbours(radius);
    if (m_b_obstaclesDirty) {
        m_arr_neighbourObstacles.Reset();
        for (AI_Entity* e : m_arr_neighbours)
            if (e->getKind() == AI_Entity::OBSTACLE || e->getKind() == AI_Entity::AGENT)
                m_arr_neighbourObstacles.Append(e);
        m_b_obstaclesDirty = false;
    }
    return m_arr_neighbourObstacles;
}

const nArray<AI_Entity*>& AI_Agent::getNeighbourAgents(float radius)
{
    updateNeighbours(radius);
    if (m_b_agentsDirty) {
        m_arr_neighbourAgents.Reset();
        for (AI_Entity* e : m_arr_neighbours)
            if (e->getKind() == AI_Entity::AGENT)
                m_arr_neighbourAgents.Append(e);
        m_b_agentsDirty = false;
    }
    return m_arr_neighbourAgents;
}

// The hero is returned at whatever distance, as the radius is not used for that mode. The other
// modes refresh the neighbour agents first, which also marks the enemy list dirty after a new
// query.
const nArray<AI_Entity*>& AI_Agent::getEnemies(float radius)
{
    switch (m_i_enemyMode) {
    case HERO: {
        m_arr_enemies.Reset();
        AI_Entity* hero = getWorld() ? getWorld()->getHero() : nullptr;
        const bool ignored = hero && hero->getKind() == AI_Entity::AGENT && static_cast<AI_Agent*>(hero)->isIgnored();
        if (hero && !ignored)
            m_arr_enemies.Append(hero);
        break;
    }
    case OTHERS:
        getNeighbourAgents(radius);
        rebuildEnemies(false, m_i_clan);
        break;
    case CLAN:
        getNeighbourAgents(radius);
        rebuildEnemies(true, m_i_huntedClan);
        break;
    default: break;
    }
    return m_arr_enemies;
}

// From the neighbour agents that are not ignored: those of the clan, or of any other clan.
void AI_Agent::rebuildEnemies(bool sameClan, int clan)
{
    if (!m_b_enemiesDirty)
        return;
    m_arr_enemies.Reset();
    for (AI_Entity* e : m_arr_neighbourAgents) {
        const auto* agent = static_cast<const AI_Agent*>(e);
        // With sameClan false and clan 2, an agent of clan 3 gives false == false and is taken,
        // while one of clan 2 is left out.
        if (!agent->isIgnored() && (agent->getClan() == clan) == sameClan)
            m_arr_enemies.Append(e);
    }
    m_b_enemiesDirty = false;
}
