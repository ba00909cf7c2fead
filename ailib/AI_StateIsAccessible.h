#ifndef AI_STATEISACCESSIBLE_H
#define AI_STATEISACCESSIBLE_H
// Yes when there is room around the current enemy for the agent.
#include "ailib/AI_StateCondition.h"

class AI_StateIsAccessible : public AI_StateCondition
{
public:
    AI_StateIsAccessible(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
