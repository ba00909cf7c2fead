/*
 * Builds the node tree for a space's agents: for a parent named "a" and family "sound" it makes
 * /run/a/sound with a child "agents", replacing any node left there. The space must already have a
 * parent.
 */
#include "ZRV_Space.h"
#include "kernel/nkernelserver.h"

nRoot* ZRV_Space::createAgentsNode(const char* family)
{
    nKernelServer* ks = nKernelServer::Instance();
    n_assert(GetParent());
    const nString path = nString::Printf("/run/%s/%s", GetParent()->GetName(), family);
    // the node of the level's earlier open outlives its close
    if (nRoot* stale = ks->Lookup(path.Get()))
        stale->Release();
    nRoot* node = ks->NewNoFail("nroot", path.Get());
    // Makes the new node current, so the relative name "agents" is created beneath it.
    nCwdGuard guard(node);
    m_ref_agents_node = ks->NewNoFail("nroot", "agents");
    return node;
}
