#ifndef ZRV_RPG_AGENT_H
#define ZRV_RPG_AGENT_H
// The role-playing side of a game object: binds it to its agent in the
// level's role-playing world, keeps that agent at the object's position and,
// when the level is saved, writes the role state that differs from the
// tables into the object's creator. An actor's guns are sub-agents: engine
// children of the actor's agent, without a game object of their own.
#include "ZRV_Agent.h"
#include "kernel/nref.h"

class RPG_Agent;
class ZRV_PRM_Role;
class ZRV_RPG_Space;

class ZRV_RPG_Agent : public ZRV_Agent
{
public:
    ZRV_RPG_Agent() = default;

    // The agent's user pointer becomes this; role_params is the block the
    // agent was made from, whose name its saved state takes.
    void setup(ZRV_RPG_Space* space, RPG_Agent* agent, ZRV_PRM_Role* role_params);
    // Null once the role-playing agent is gone.
    RPG_Agent* getAgent() const;
    ZRV_RPG_Space* getSpace() const;
    ZRV_PRM_Role* getRoleParams() const;
    // The game-side agent of a role-playing agent, or null.
    static ZRV_RPG_Agent* of(const RPG_Agent* agent);

    void synchronize() override;
    bool storeState() override;
    // Whether the agent or a sub-agent differs from the tables.
    bool isChanged() const;

protected:
    ~ZRV_RPG_Agent() override;

private:
    bool isOwnChanged() const;
    bool heroHandsChanged() const;
    void writeState() const;

    nRef<RPG_Agent> m_ref_agent;
    nRef<ZRV_RPG_Space> m_ref_space;
    nRef<ZRV_PRM_Role> m_ref_role_params;
};

bool zrvrpgagent_init(nClass* cl, nKernelServer* ks);

#endif
