/*
 * Compares the distance between the two centres with the agent's range, radii not added; without
 * an enemy the answer is no.
 */
#include "ailib/AI_StateIsInRange.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include "ailib/AI_Perception.h"

std::uint16_t AI_StateIsInRange::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    const AI_Entity* enemy = agent->getEnemy();
    return answer(enemy && AI_Perception::isWithin(*agent, *enemy, agent->getRangeDistance()));
}
