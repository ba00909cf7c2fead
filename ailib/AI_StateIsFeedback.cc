/*
 * Checks the agent's feedback against a code and may switch its current enemy to the last
 * attacker.
 */
#include "ailib/AI_StateIsFeedback.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateIsFeedback::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    // Every bit of the code must be set: code 6 needs both 2 and 4, and with only 2 present
    // nothing is cleared.
    const bool all = (agent->getFeedback() & m_i_code) == m_i_code;
    if (all)
        agent->clearFeedback(m_i_code);
    // For a hit the bits no longer matter here; a valid last attacker decides.
    if (m_i_code != AI_Agent::HIT)
        return answer(all);
    AI_Entity* attacker = agent->getLastAttacker();
    if (!attacker || !agent->isValidEnemy(attacker))
        return m_i_no;
    agent->setCurrentEnemy(attacker);
    return m_i_yes;
}
