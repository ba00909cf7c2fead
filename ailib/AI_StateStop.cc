/*
 * Ends the walk by telling the agent to stop.
 */
#include "ailib/AI_StateStop.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateStop::evaluate(AI_StateGraphContext& context)
{
    agentContext(context).agent->stop();
    return m_i_next;
}
