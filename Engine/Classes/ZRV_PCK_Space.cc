/*
 * Holds the pick agents of a level together with the ODE space and scene node that their geoms and
 * debug shapes live in. open builds these nodes, addGameObject then makes an agent and has the
 * object fill it with geoms, and render attaches the debug shapes to the scene while the flag is
 * set. Objects can be added only between open and close, and close takes the agents down before
 * the nodes they use.
 */
#include "ZRV_PCK_Space.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "ode/nopendeworld.h"
#include "ode/nopendehashspace.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"

ZRV_PCK_Space::~ZRV_PCK_Space()
{
    close();
}

nSceneNode* ZRV_PCK_Space::getVisGeoms() const
{
    return m_ref_visgeoms.get();
}

nRoot* ZRV_PCK_Space::getPhyGeoms() const
{
    return m_ref_phygeoms.get();
}

nOpendeSpace* ZRV_PCK_Space::getODESpace() const
{
    return m_ref_ode_space.get();
}

bool ZRV_PCK_Space::open()
{
    n_printf("ZRV_PCK_Space: Opening PCK space!\n");
    nKernelServer* ks = nKernelServer::Instance();
    // The nodes below are created under the node that createAgentsNode returns.
    nCwdGuard guard(createAgentsNode("pick"));
    m_ref_world = static_cast<nOpendeWorld*>(ks->NewNoFail("nopendeworld", "ode_world"));
    nOpendeSpace* space = static_cast<nOpendeSpace*>(ks->NewNoFail("nopendehashspace", "ode_space"));
    m_ref_ode_space = space;
    // "none" puts the hash space inside no other space.
    if (!space->Create("none"))
        return false;
    m_ref_visgeoms = static_cast<nSceneNode*>(ks->NewNoFail("ntransformnode", "visgeoms"));
    m_ref_phygeoms = ks->NewNoFail("nroot", "phygeoms");
    // The context needs its root before it is announced to the node; close announces its end
    // before releasing that node.
    m_debug_context.SetRootNode(m_ref_visgeoms.get());
    m_ref_visgeoms->RenderContextCreated(&m_debug_context);
    return setOpened();
}

void ZRV_PCK_Space::close()
{
    if (!isOpened())
        return;
    n_printf("ZRV_PCK_Space: Closing PCK space!\n");
    // Agents go first, as their destructors release geoms and debug shapes that live under the
    // nodes below. The checks that follow skip nodes which are already gone.
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    if (m_ref_visgeoms.isvalid()) {
        m_ref_visgeoms->RenderContextDestroyed(&m_debug_context);
        m_ref_visgeoms->Release();
    }
    if (m_ref_phygeoms.isvalid())
        m_ref_phygeoms->Release();
    if (m_ref_ode_space.isvalid())
        m_ref_ode_space->Release();
    if (m_ref_world.isvalid())
        m_ref_world->Release();
    clearOpened();
}

ZRV_PCK_Agent* ZRV_PCK_Space::addGameObject(ZRV_GO_GameObject* obj)
{
    n_assert(obj);
    if (!isOpened()) {
        n_printf("ZRV_PCK_Space: '%s' can't be picked: the pick space is not open\n", obj->GetName());
        return nullptr;
    }
    nCwdGuard guard(getAgentsNode());
    ZRV_PCK_Agent* agent = static_cast<ZRV_PCK_Agent*>(nKernelServer::Instance()->NewNoFail("zrvpckagent", obj->GetName()));
    // The order matters: addGeom needs the space, createPickGeoms adds the geoms, and synchronize
    // needs both the object and the finished geoms to give them its pose.
    agent->setSpace(this);
    agent->setGameObject(obj);
    obj->setPickAgent(agent);
    obj->createPickGeoms(agent);
    agent->synchronize();
    incAgentsNumber();
    return agent;
}

void ZRV_PCK_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getPickAgent();
    if (!agent)
        return;
    decAgentsNumber();
    // The agent's destructor clears the object's link to it, so a second call finds no agent and
    // returns.
    agent->Release();
}

void ZRV_PCK_Space::clear()
{
    nRoot* agents = getAgentsNode();
    // Releasing the head makes its successor the new head; stepping on from a released agent would
    // read freed memory.
    while (agents && agents->GetHead()) {
        agents->GetHead()->Release();
        decAgentsNumber();
    }
}

void ZRV_PCK_Space::render()
{
    // The button is read first, so a press shows or hides the shapes in this same frame. Both
    // servers may be missing.
    nInputServer* input = nInputServer::Instance();
    if (input && input->GetButton("pickvis"))
        toggleDebug();
    nSceneServer* scene = nSceneServer::Instance();
    if (isDebug() && scene)
        scene->Attach(&m_debug_context);
}
