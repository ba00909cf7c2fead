#ifndef ZRV_PCK_SPACE_H
#define ZRV_PCK_SPACE_H
// The level's pick space, used only when the level file holds one: the pick
// agents of the objects a script added, their geoms in an ODE hash space of
// its own (never simulated, never part of physics), and the debug shapes
// drawn while the debug flag is set. Its tree lives at "/run/<level>/pick".
#include "ZRV_Space.h"
#include "scene/nrendercontext.h"
#include <cstdint>

class nOpendeWorld;
class nOpendeSpace;
class nSceneNode;
class ZRV_GO_GameObject;
class ZRV_PCK_Agent;

class ZRV_PCK_Space : public ZRV_Space
{
public:
    ZRV_PCK_Space() = default;

    bool open();
    void close();
    // Makes the object pickable: a pick agent with the object's pick geoms.
    ZRV_PCK_Agent* addGameObject(ZRV_GO_GameObject* obj);
    // Releases the object's pick agent, when it has one.
    void removeGameObject(ZRV_GO_GameObject* obj);
    // Releases every pick agent.
    void clear();
    // Once per level frame inside the scene: "pickvis" flips the debug flag;
    // while it is set the debug shapes are drawn.
    void render();
    void toggleDebug() { m_u_debug = m_u_debug ? 0 : 1; }
    bool isDebug() const { return m_u_debug != 0; }

    nSceneNode* getVisGeoms() const;
    nRoot* getPhyGeoms() const;
    nOpendeSpace* getODESpace() const;

protected:
    ~ZRV_PCK_Space() override;

private:
    nRef<nOpendeWorld> m_ref_world;
    nRef<nOpendeSpace> m_ref_ode_space;
    nRenderContext m_debug_context;
    nRef<nSceneNode> m_ref_visgeoms;
    nRef<nRoot> m_ref_phygeoms;
    uint8_t m_u_debug = 0;
};

bool zrvpckspace_init(nClass* cl, nKernelServer* ks);

#endif
