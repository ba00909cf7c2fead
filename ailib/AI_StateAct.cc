/*
 * Passes the configured act to the agent and ends the walk there.
 */
#include "ailib/AI_StateAct.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateAct::evaluate(AI_StateGraphContext& context)
{
    agentContext(context).agent->setAct(m_i_act);
    return m_i_next;
}
