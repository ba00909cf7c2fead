/*
 * Pairs an act number with the index where the next walk starts, both given at construction.
 */
#ifndef AI_STATEACT_H
#define AI_STATEACT_H
// Sets the agent's act, nothing else.
#include "ailib/AI_StateFinal.h"

class AI_StateAct : public AI_StateFinal
{
public:
    AI_StateAct(std::uint16_t next, int act) : AI_StateFinal(next), m_i_act(act) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    int m_i_act;
};

#endif
