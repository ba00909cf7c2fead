#ifndef ZRV_VIS_SERVER_H
#define ZRV_VIS_SERVER_H
// The visibility server: once per rendered frame it finds the visual agents
// of the level's visual space that the active camera sees, occluders taken
// into account, and has each of them render itself (which also runs its
// object's update), or only draw itself while the level is frozen.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "kernel/narray.h"
#include "math/matrix44.h"

class nSceneServer;
class nSpatialElement;
class ZRV_GO_Camera;
class ZRV_VIS_Space;
class ZRV_VIS_Agent;

class ZRV_VIS_Server : public nRoot
{
public:
    ZRV_VIS_Server();
    static ZRV_VIS_Server* getInstance() { return m_ptr_singleton; }

    // False when there is no scene server.
    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

    void render(ZRV_VIS_Space* space, ZRV_GO_Camera* camera, double time, double frame_time, int frame_id);
    // The elements the last render found visible, in the sector's order; those of
    // agents that died during the render are left out.
    const nArray<nSpatialElement*>& getVisibleElements() const { return m_arr_visible; }

    // Turns the in matrix about its own x axis to face the active camera.
    matrix44& getBillboardMatrix(matrix44& out, const matrix44& in) const;

    static void toggleDebug() { m_b_debug = !m_b_debug; }
    static bool isDebug() { return m_b_debug; }

protected:
    ~ZRV_VIS_Server() override;

private:
    void dropDeadElements();

private:
    static ZRV_VIS_Server* m_ptr_singleton;
    static bool m_b_debug;
    bool m_b_open = false;
    nArray<nSpatialElement*> m_arr_visible;
    // An object's update may release other objects, so the pass holds references.
    nArray<nRef<ZRV_VIS_Agent>> m_arr_visible_agents;
    nSceneServer* m_ptr_scene_server = nullptr;
};

bool zrvvisserver_init(nClass* cl, nKernelServer* ks);

#endif
