#ifndef AI_STATEISINRANGE_H
#define AI_STATEISINRANGE_H
// Yes when the current enemy is within the range distance.
#include "ailib/AI_StateCondition.h"

class AI_StateIsInRange : public AI_StateCondition
{
public:
    AI_StateIsInRange(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
