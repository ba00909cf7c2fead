#ifndef ZRV_AGENTENTRY_H
#define ZRV_AGENTENTRY_H
// A queued request of the script and sound spaces: an agent and an index
// into it (a command of a script agent, a sound of a sound agent). The
// reference turns empty when the agent is destroyed.
#include "ZRV_Agent.h"
#include "kernel/nref.h"

struct ZRV_AgentEntry
{
    nRef<ZRV_Agent> agent;
    int index = 0;

    bool is(const ZRV_Agent* other, int other_index) const
    {
        return agent.isvalid() && agent.get() == other && index == other_index;
    }
};

#endif
