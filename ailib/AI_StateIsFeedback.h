#ifndef AI_STATEISFEEDBACK_H
#define AI_STATEISFEEDBACK_H
// Tests and consumes feedback bits; for a hit, answers by the last attacker.
#include "ailib/AI_StateCondition.h"

class AI_StateIsFeedback : public AI_StateCondition
{
public:
    AI_StateIsFeedback(std::uint16_t yes, std::uint16_t no, int code) : AI_StateCondition(yes, no), m_i_code(code) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    int m_i_code;
};

#endif
