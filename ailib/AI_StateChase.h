#ifndef AI_STATECHASE_H
#define AI_STATECHASE_H
// Chases the current enemy, when it still is a valid one.
#include "ailib/AI_StateFinal.h"

class AI_StateChase : public AI_StateFinal
{
public:
    explicit AI_StateChase(std::uint16_t next) : AI_StateFinal(next) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
