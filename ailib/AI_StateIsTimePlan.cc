/*
 * Compares the planned duration with the elapsed time, changing neither.
 */
#include "ailib/AI_StateIsTimePlan.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateIsTimePlan::evaluate(AI_StateGraphContext& context)
{
    const AI_StateContext& c = agentContext(context);
    // The default of -1 gives no, and so does a plan just used up, as 2 against 2.
    return answer(c.plannedDuration > 0.0f && c.plannedDuration > c.elapsedTime);
}
