/*
 * Turns the room test around the enemy into the yes or no index.
 */
#include "ailib/AI_StateIsAccessible.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include "ailib/AI_Perception.h"

std::uint16_t AI_StateIsAccessible::evaluate(AI_StateGraphContext& context)
{
    return answer(AI_Perception::hasRoomAround(*agentContext(context).agent));
}
