/*
 * Needs only the next index, where the walk after this order begins.
 */
#ifndef AI_STATEWANDER_H
#define AI_STATEWANDER_H
// Lets the agent wander.
#include "ailib/AI_StateFinal.h"

class AI_StateWander : public AI_StateFinal
{
public:
    explicit AI_StateWander(std::uint16_t next) : AI_StateFinal(next) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
