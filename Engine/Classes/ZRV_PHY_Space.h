#ifndef ZRV_PHY_SPACE_H
#define ZRV_PHY_SPACE_H
// A level's physics space: its ODE world and two collision spaces, and the
// physics agents of its objects. Geoms of sleeping and body-less objects
// live in the static space, geoms of awake bodies in the dynamic space; the
// physics server collides only dynamic x static and dynamic x dynamic, and
// geoms move between the two around each step as bodies sleep and wake.
#include "ZRV_Space.h"
#include "kernel/narray.h"

class nOpendeBody;
class nOpendeGeom;
class nOpendeSpace;
class nOpendeSimpleSpace;
class nOpendeWorld;
class ZRV_GO_GameObject;
class ZRV_PHY_Agent;
class ZRV_PRM_Body;
class ZRV_PRM_Collision;
class ZRV_PRM_Composite;

class ZRV_PHY_Space : public ZRV_Space
{
public:
    ZRV_PHY_Space() = default;

    bool open();
    void close();

    // Makes the object's agent, body and geoms from the composite's blocks
    // (the creator's), else from the object's prototype.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Composite* source);
    void removeGameObject(ZRV_GO_GameObject* obj);
    nOpendeBody* createBody(ZRV_GO_GameObject* obj, ZRV_PRM_Body* params, ZRV_PHY_Agent* agent);
    void createGeoms(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent, nOpendeBody* body);
    void composeEnvelope(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent, nOpendeBody* body);
    // Module of the geom class of an envelope type; fatal for a cylinder or an unknown type.
    static const char* getGeomClass(int type);
    int addCollisionRecord(ZRV_PHY_Agent* agent, nOpendeGeom* geom, ZRV_PRM_Collision* params);

    // Around each world step, and once per frame before the first and after the last.
    void preStep();
    void postStep(double frameTime);
    void clearCollisions();
    void wakeQueuedAgents();
    void queueWake(ZRV_PHY_Agent* agent);
    void addFlaggedAgent(ZRV_PHY_Agent* agent);
    void releaseBody(ZRV_PHY_Agent* agent);
    // Moves the agent's geoms that can move (planes stay put) into the space.
    void moveGeoms(ZRV_PHY_Agent* agent, nOpendeSpace* to);

    nOpendeWorld* getWorld() const;
    nOpendeSpace* getDynamicSpace() const;
    nOpendeSpace* getStaticSpace() const;
    // The agents whose bodies were awake in some step of this frame.
    const nArray<ZRV_PHY_Agent*>& getFrameAwake() const { return m_arr_frame_awake; }
    // Takes a dying agent off the lists it is on.
    void forgetAgent(ZRV_PHY_Agent* agent);

    void toggleDebug() { m_u_debug = m_u_debug ? 0 : 1; }
    bool isDebug() const { return m_u_debug != 0; }

protected:
    ~ZRV_PHY_Space() override;

private:
    void composeCylinder(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent, nOpendeBody* body);
    void composeGeom(ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent, nOpendeBody* body);
    void addFrameAwake(ZRV_PHY_Agent* agent);
    void addAwake(ZRV_PHY_Agent* agent);
    void dampAsleepAndAwake();
    void moveQueuedAgents(bool damp);

    nRef<nOpendeWorld> m_ref_world;
    nRef<nOpendeSimpleSpace> m_ref_static_space;
    nRef<nOpendeSimpleSpace> m_ref_dynamic_space;
    uint8_t m_u_debug = 0;
    nRef<ZRV_PRM_Collision> m_ref_capsule_params;
    nRef<ZRV_PRM_Collision> m_ref_box_params;
    // Rebuilt every step, so plain pointers: an agent that dies while on a
    // list leaves a null entry behind (forgetAgent).
    nArray<ZRV_PHY_Agent*> m_arr_wake_queue;
    nArray<ZRV_PHY_Agent*> m_arr_asleep;
    nArray<ZRV_PHY_Agent*> m_arr_flagged;
    nArray<ZRV_PHY_Agent*> m_arr_frame_awake;
    nArray<ZRV_PHY_Agent*> m_arr_step_awake;
};

bool zrvphyspace_init(nClass* cl, nKernelServer* ks);

#endif
