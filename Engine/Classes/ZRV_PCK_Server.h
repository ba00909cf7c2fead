#ifndef ZRV_PCK_SERVER_H
#define ZRV_PCK_SERVER_H
// The pick server at "/sys/servers/pick": finds the game object under the
// mouse in a level's pick space, through the engine's ODE pick server (its
// child "pick_server"). Picking never looks at the physics spaces.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "math/vector2.h"
#include <ode/ode.h>

class nOpendePickServer;
class ZRV_GO_GameObject;
class ZRV_PCK_Space;

class ZRV_PCK_Server : public nRoot
{
public:
    ZRV_PCK_Server();
    static ZRV_PCK_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }
    // The level's per-frame call; fatal while closed.
    void trigger();
    // The object whose pick geom the mouse ray meets nearest, or null. The
    // mouse position is in screen fractions from the top left.
    ZRV_GO_GameObject* getMouseRayCollision(ZRV_PCK_Space* space, const vector2& mouse);
    // The near callback of the pick ray: keeps the nearest contact.
    static void collideCallback(void* data, dGeomID o1, dGeomID o2);

protected:
    ~ZRV_PCK_Server() override;

private:
    static ZRV_PCK_Server* m_ptr_singleton;
    bool m_b_open = false;
    // the nearest hit of the running pick; no second geom means none
    dContactGeom m_best_hit{};
    nRef<nOpendePickServer> m_ref_pick_server;
};

bool zrvpckserver_init(nClass* cl, nKernelServer* ks);

#endif
