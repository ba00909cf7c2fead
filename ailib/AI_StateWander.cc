/*
 * Ends the walk by giving the agent the order to wander.
 */
#include "ailib/AI_StateWander.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateWander::evaluate(AI_StateGraphContext& context)
{
    agentContext(context).agent->wander();
    return m_i_next;
}
