#ifndef ZRV_SPACE_H
#define ZRV_SPACE_H
// Base of the per-level spaces: the node under which a space creates its
// agents, the agent counter and the active and opened flags.
#include "kernel/nroot.h"

class nKernelServer;

class ZRV_Space : public nRoot
{
public:
    ZRV_Space() = default;

    bool isActive() const { return m_b_active; }
    void activate() { m_b_active = true; }
    void deactivate() { m_b_active = false; }

    bool isOpened() const { return m_b_opened; }
    bool setOpened() { m_b_opened = true; return true; }
    void clearOpened() { m_b_opened = false; }

    void incAgentsNumber() { m_i_agents++; }
    void decAgentsNumber() { m_i_agents--; }
    int getAgentsNumber() const { return m_i_agents; }
    void resetAgentsNumber() { m_i_agents = 0; }

    // Creates "/run/<level>/<family>" and its child "agents", which becomes
    // the agents node; the level is the space's parent. Returns the family node.
    nRoot* createAgentsNode(const char* family);
    nRoot* getAgentsNode() const { return m_ref_agents_node.get_unsafe(); }

protected:
    ~ZRV_Space() override = default;

private:
    nRef<nRoot> m_ref_agents_node;
    int32_t m_i_agents = 0;
    bool m_b_active = false;
    bool m_b_opened = false;
};

bool zrvspace_init(nClass* cl, nKernelServer* ks);

#endif
