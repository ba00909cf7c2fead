/*
 * Compares one act, taken from the subject the actor number selects, with the configured act.
 */
#include "ailib/AI_StateIsAct.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"

std::uint16_t AI_StateIsAct::evaluate(AI_StateGraphContext& context)
{
    AI_Agent* agent = agentContext(context).agent;
    const AI_Entity* subject = nullptr;
    switch (m_i_actor) {
    case ME: subject = agent; break;
    case ENEMY: subject = agent->getEnemy(); break;
    case CHASED: subject = agent->getChaseTarget(); break;
    // An unknown actor number is treated like a missing subject: yes only if the act asked for is
    // death.
    default: return answer(m_i_act == AI_Agent::DEATH);
    }
    // Only agents have acts: anything else counts as missing.
    const int act = subject && subject->getKind() == AI_Entity::AGENT ? static_cast<const AI_Agent*>(subject)->getAct()
                                                                       : int(AI_Agent::DEATH);
    return answer(act == m_i_act);
}
