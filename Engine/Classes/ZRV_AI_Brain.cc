/*
 * Translates the act of an AI agent into calls on its actor, one step per frame through trigger.
 * Within a step the turn rate is set first, then the act that ended is wound up, then the current
 * act is carried out. The act is kept for the next frame, so that a change shows by comparing the
 * two. The script orders go straight to the agent and have no effect on it once its reference is
 * empty.
 */
#include "ZRV_AI_Brain.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Actor.h"
#include "ailib/AI_Agent.h"

void ZRV_AI_Brain::setActor(ZRV_GO_Actor* actor)
{
    auto* agent = actor ? static_cast<ZRV_AI_Agent*>(actor->getAIAgent()) : nullptr;
    if (agent)
        m_ref_actor = actor;
    n_assert(m_ref_actor.isvalid());
    m_ref_agent.set(agent->getAIAgent());
}

AI_Agent* ZRV_AI_Brain::getAgent() const
{
    return m_ref_agent.getAs<AI_Agent>();
}

ZRV_GO_GameObject* ZRV_AI_Brain::getEnemy() const
{
    AI_Agent* agent = getAgent();
    return agent ? ZRV_AI_Agent::gameObjectOf(agent->getEnemy()) : nullptr;
}

bool ZRV_AI_Brain::isWalkingAct(int act)
{
    return act == AI_Agent::WALK || act == AI_Agent::WANDER;
}

void ZRV_AI_Brain::stopWalking()
{
    m_ref_actor->setWalkSpeed(0.0f);
    m_ref_actor->walk();
}

void ZRV_AI_Brain::trigger()
{
    AI_Agent* agent = getAgent();
    if (!agent || !m_ref_actor.isvalid())
        return;
    // Read once and handed to each step, so the whole frame works on one act even if a step
    // changes the agent.
    const int act = agent->getAct();
    if (m_b_first_frame)
        syncFirstFrame(act);
    followTurnRate(agent);
    leaveAct(act);
    perform(agent, act);
    m_i_previous_act = act;
}

// The actor's animations start in line with the agent's act.
void ZRV_AI_Brain::syncFirstFrame(int act)
{
    if (act != AI_Agent::TURN) {
        m_ref_actor->setTurnSpeed(0.0f);
        m_ref_actor->turn();
    }
    if (!isWalkingAct(act))
        stopWalking();
    m_b_first_frame = false;
}

// Sets the turn without applying it; the acts decide when the tracks change.
void ZRV_AI_Brain::followTurnRate(const AI_Agent* agent)
{
    const float rate = agent->getTurnDirection();
    if (rate == 0.0f) {
        m_ref_actor->setTurnSpeed(0.0f);
        return;
    }
    // The agent's rate gives the direction and the actor's parameters give the speed: a rate of
    // -0.5 becomes the direction (0, -0.5, 0).
    m_ref_actor->setTurnDirection(vector3(0.0f, rate, 0.0f));
    m_ref_actor->setTurnSpeed(m_ref_actor->getActorParams()->getTurnSpeed());
}

// Walking and turning stop once, when their act ends.
void ZRV_AI_Brain::leaveAct(int act)
{
    // A change between WALK and WANDER still counts as walking, so the actor doesn't halt in
    // between.
    if (isWalkingAct(m_i_previous_act) && !isWalkingAct(act))
        stopWalking();
    // followTurnRate has already set this frame's turn speed, so turn() applies the new value and
    // not that of the ended act.
    if (m_i_previous_act == AI_Agent::TURN && act != AI_Agent::TURN)
        m_ref_actor->turn();
}

void ZRV_AI_Brain::perform(AI_Agent* agent, int act)
{
    switch (act) {
        case AI_Agent::WALK:
        case AI_Agent::WANDER: walkAlongHeading(agent); break;
        case AI_Agent::TURN: m_ref_actor->turn(); break;
        case AI_Agent::ATTACK: stepAttack(agent); break;
        case AI_Agent::DEATH: queueDeath(); break;
        default: break;
    }
}

void ZRV_AI_Brain::walkAlongHeading(const AI_Agent* agent)
{
    vector3 direction = agent->getHeading();
    // Flattened so that the actor walks along the ground: (3, 5, 4) becomes (0.6, 0, 0.8). A
    // heading that points straight up leaves almost no length and is not normalized.
    direction.y = 0.0f;
    if (direction.len() > 1e-7f)
        direction.norm();
    ZRV_GO_Actor* actor = m_ref_actor.get();
    actor->setWalkDirection(direction);
    actor->setWalkSpeed(actor->getActorParams()->getWalkSpeed());
    actor->walk();
}

// One attack per animation: when the track ends the agent hears of it, and
// an agent still attacking starts the next one in the following frame.
void ZRV_AI_Brain::stepAttack(AI_Agent* agent)
{
    if (!m_b_attack_started) {
        m_ref_actor->attack();
        m_b_attack_started = true;
    } else if (!m_ref_actor->isAttacking()) {
        agent->addFeedback(AI_Agent::ATTACKFINISHED);
        m_b_attack_started = false;
    }
}

void ZRV_AI_Brain::queueDeath()
{
    nRoot* level = m_ref_actor->getLevel();
    // getLevel gives a plain nRoot, so the class is checked before the cast. Without a level or an
    // AI space nothing is queued.
    ZRV_AI_Space* space = level && level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(level)->getAISpace() : nullptr;
    auto* agent = static_cast<ZRV_AI_Agent*>(m_ref_actor->getAIAgent());
    if (space && agent)
        space->queueDeadAgent(agent);
}

void ZRV_AI_Brain::stop()
{
    // The act has to change as well, or the next trigger would set the actor walking or attacking
    // again.
    if (AI_Agent* agent = getAgent())
        agent->setAct(AI_Agent::WAIT);
    if (m_ref_actor.isvalid()) {
        stopWalking();
        m_ref_actor->setTurnSpeed(0.0f);
        m_ref_actor->turn();
    }
    // Left set, the flag would make the next ATTACK report a finished attack before one had begun.
    m_b_attack_started = false;
}

void ZRV_AI_Brain::setEnable(bool enable)
{
    if (AI_Agent* agent = getAgent())
        agent->setActive(enable);
}

void ZRV_AI_Brain::turnTo(float angle)
{
    if (AI_Agent* agent = getAgent())
        agent->turnTo(angle);
}

void ZRV_AI_Brain::walkTo(const vector3& point)
{
    if (AI_Agent* agent = getAgent())
        agent->walkTo(point);
}

void ZRV_AI_Brain::chase(ZRV_GO_GameObject* object)
{
    AI_Agent* agent = getAgent();
    if (!agent)
        return;
    auto* target = object ? static_cast<ZRV_AI_Agent*>(object->getAIAgent()) : nullptr;
    AI_Entity* entity = target ? target->getEntity() : nullptr;
    if (!entity)
        n_printf("ZRV_AI_Brain '%s': nothing to chase, the agent stops.\n", GetFullName().Get());
    agent->chase(entity);
}

void ZRV_AI_Brain::setAIEnable(bool enable)
{
    if (AI_Agent* agent = getAgent())
        agent->setAIEnable(enable);
}
