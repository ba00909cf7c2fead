#ifndef AI_STATECONTEXT_H
#define AI_STATECONTEXT_H
// An agent's walker through its state graph, with what its states remember.
#include "ailib/AI_Ref.h"
#include "ailib/AI_StateGraphContext.h"

class AI_Agent;

struct AI_StateContext : AI_StateGraphContext
{
    explicit AI_StateContext(AI_Agent* owner) : agent(owner) {}

    AI_Agent* agent;
    AI_Ref lastHeard;
    float elapsedTime = 0.0f;       // of the current time plan
    float plannedDuration = -1.0f;  // -1: none
};

// The states of an agent's graph are only ever walked with an agent's context.
inline AI_StateContext& agentContext(AI_StateGraphContext& context) { return static_cast<AI_StateContext&>(context); }

#endif
