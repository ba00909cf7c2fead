#ifndef AI_STATEISHEAR_H
#define AI_STATEISHEAR_H
// Yes when the agent hears its current enemy, or makes the nearest enemy it hears its current one.
#include "ailib/AI_StateCondition.h"

class AI_StateIsHear : public AI_StateCondition
{
public:
    AI_StateIsHear(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
