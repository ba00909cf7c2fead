#ifndef AI_STATEISINOPTIMUM_H
#define AI_STATEISINOPTIMUM_H
// Yes when the current enemy is within the optimum distance, or in reach.
#include "ailib/AI_StateCondition.h"

class AI_StateIsInOptimum : public AI_StateCondition
{
public:
    AI_StateIsInOptimum(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
