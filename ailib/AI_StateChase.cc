/*
 * Ends a walk with a chase; without an enemy the agent gets no new order.
 */
#include "ailib/AI_StateChase.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateChase::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    if (AI_Entity* enemy = agent->getEnemy())
        agent->chase(enemy);
    return m_i_next;
}
