/*
 * Answers by listening, which may change both the current enemy and the last heard entity.
 */
#include "ailib/AI_StateIsHear.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include "ailib/AI_Perception.h"

std::uint16_t AI_StateIsHear::evaluate(AI_StateGraphContext& context)
{
    return answer(AI_Perception::listen(agentContext(context)));
}
