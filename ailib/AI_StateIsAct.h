#ifndef AI_STATEISACT_H
#define AI_STATEISACT_H
// Yes when the agent, its enemy or its chase target has the act; a missing one counts as dead.
#include "ailib/AI_StateCondition.h"

class AI_StateIsAct : public AI_StateCondition
{
public:
    enum Actor { ME = 0, ENEMY = 1, CHASED = 2 };

    AI_StateIsAct(std::uint16_t yes, std::uint16_t no, int act, int actor) : AI_StateCondition(yes, no), m_i_act(act), m_i_actor(actor) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    int m_i_act;
    int m_i_actor;
};

#endif
