#ifndef ZRV_AI_SPACE_H
#define ZRV_AI_SPACE_H
// The level's AI: an AI world with its navigation mesh, one entity and one
// ZRV_AI_Agent per intelligent game object, a brain for every actor, and
// the queue of deaths that the brains report.
#include "ZRV_Space.h"
#include "ZRV_DT_String.h"
#include "ailib/AI_World.h"
#include "kernel/nref.h"

class AI_Entity;
class ZRV_AI_Agent;
class ZRV_GO_GameObject;
class ZRV_PRM_Composite;
class ZRV_PRM_Intelligence;

class ZRV_AI_Space : public ZRV_Space
{
public:
    ZRV_AI_Space();

    bool open();
    // Runs only at destruction.
    void close();
    // The blocks are the creator's or, when null, the object's prototype.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Composite* source);
    // False when the object has no AI agent.
    bool removeGameObject(ZRV_GO_GameObject* obj);
    // The AI step: queued deaths, then the world's thinking and moving.
    void update(double frameTime);
    // Updates the game object of every active agent, in activation order.
    void updateGameObjects(double time, double frameTime, int frameNumber);
    void queueDeadAgent(ZRV_AI_Agent* agent);

    AI_World& getWorld() { return m_world; }
    void setNavigationMesh(const char* name) { m_str_navigation_mesh = name; }
    const ZRV_DT_String& getNavigationMesh() const { return m_str_navigation_mesh; }
    void setPivotName(const char* name) { m_str_pivot_name = name; }
    const ZRV_DT_String& getPivotName() const { return m_str_pivot_name; }
    void toggleDebug() { m_b_debug = !m_b_debug; }

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~ZRV_AI_Space() override;

private:
    bool loadNavigationMesh();
    AI_Entity* createEntity(const ZRV_PRM_Intelligence* params, const ZRV_PRM_Composite* blocks);
    void createBrain(ZRV_GO_GameObject* obj);
    void choosePivot(ZRV_GO_GameObject* obj, AI_Entity* entity);

    AI_World m_world;
    ZRV_DT_String m_str_navigation_mesh;
    ZRV_DT_String m_str_pivot_name;
    bool m_b_debug = false;
    nArray<nRef<ZRV_AI_Agent>> m_arr_death_queue;
    nArray<nRef<ZRV_GO_GameObject>> m_arr_pass;
};

bool zrvaispace_init(nClass* cl, nKernelServer* ks);

#endif
