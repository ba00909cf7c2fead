/*
 * Needs only the next index, where the walk after the stop begins.
 */
#ifndef AI_STATESTOP_H
#define AI_STATESTOP_H
// Stops the agent.
#include "ailib/AI_StateFinal.h"

class AI_StateStop : public AI_StateFinal
{
public:
    explicit AI_StateStop(std::uint16_t next) : AI_StateFinal(next) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;
};

#endif
