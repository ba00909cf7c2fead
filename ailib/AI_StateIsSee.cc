/*
 * Answers by looking around, which may replace or clear the agent's current enemy.
 */
#include "ailib/AI_StateIsSee.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include "ailib/AI_Perception.h"

std::uint16_t AI_StateIsSee::evaluate(AI_StateGraphContext& context)
{
    return answer(AI_Perception::lookAround(agentContext(context), m_b_seesInvisible));
}
