#ifndef AI_STATEISTOUCH_H
#define AI_STATEISTOUCH_H
// Yes when the current enemy is within one decision step's walk.
#include "ailib/AI_StateCondition.h"

class AI_StateIsTouch : public AI_StateCondition
{
public:
    AI_StateIsTouch(std::uint16_t yes, std::uint16_t no) : AI_StateCondition(yes, no) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
