#ifndef AI_STATETIMEPLAN_H
#define AI_STATETIMEPLAN_H
// Starts a time plan of a random duration between the minimum and the maximum.
#include "ailib/AI_State.h"

class AI_StateTimePlan : public AI_State
{
public:
    AI_StateTimePlan(std::uint16_t next, float minimum, float maximum) : m_i_next(next), m_f_minimum(minimum), m_f_maximum(maximum) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    std::uint16_t m_i_next;
    float m_f_minimum;
    float m_f_maximum;
};

#endif
