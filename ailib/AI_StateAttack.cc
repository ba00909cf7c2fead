/*
 * Ends a walk by handing the agent its own enemy to attack, null included.
 */
#include "ailib/AI_StateAttack.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateAttack::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    agent->attack(agent->getEnemy());
    return m_i_next;
}
