#ifndef AI_STATEISTIMEPLAN_H
#define AI_STATEISTIMEPLAN_H
// Yes while the planned time has not yet passed.
#include "ailib/AI_StateCondition.h"

class AI_StateIsTimePlan : public AI_StateCondition
{
public:
    AI_StateIsTimePlan(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
