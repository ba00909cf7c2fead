/*
 * Tests the enemy's distance in two ways, either of which is enough.
 */
#include "ailib/AI_StateIsInOptimum.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include "ailib/AI_Perception.h"

std::uint16_t AI_StateIsInOptimum::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    const AI_Entity* enemy = agent->getEnemy();
    // Reach adds both radii, so big bodies pass beyond the optimum: at distance 3 with optimum 2,
    // radii of 1 each and a walk of 1.5 reach 3.5.
    return answer(enemy && (AI_Perception::isWithin(*agent, *enemy, agent->getOptimumDistance()) ||
                            AI_Perception::isInReach(*agent, *enemy)));
}
