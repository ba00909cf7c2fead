#ifndef AI_STATEATTACK_H
#define AI_STATEATTACK_H
// Attacks the current enemy, or nobody.
#include "ailib/AI_StateFinal.h"

class AI_StateAttack : public AI_StateFinal
{
public:
    explicit AI_StateAttack(std::uint16_t next) : AI_StateFinal(next) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
