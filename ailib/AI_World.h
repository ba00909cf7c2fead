#ifndef AI_WORLD_H
#define AI_WORLD_H
// The AI of one level: the navigation mesh, every entity in a list and a
// grid of the ground, and the active agents, run each frame and switched on and
// off by their distance from a pivot agent.
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_Ref.h"
#include "kernel/narray.h"
#include "kernel/nlist.h"
#include "spatial/nspheregrid.h"

class AI_Agent;
class AI_Entity;

class AI_World
{
public:
    AI_World();
    // Entities still inside are detached, not released.
    ~AI_World();
    AI_World(const AI_World&) = delete;
    AI_World& operator=(const AI_World&) = delete;

    // The caller keeps its own reference on the entity.
    bool addEntity(AI_Entity* entity);
    // Called by the entity's destruction.
    void removeEntity(AI_Entity* entity);

    // The agent must be in this world; it is activated.
    void setPivot(AI_Agent* agent);
    AI_Agent* getPivot() const;
    void setHero(AI_Entity* entity);
    AI_Entity* getHero() const;

    void setAutoEnable(bool on) { m_b_autoEnable = on; }
    void setAutoDisable(bool on) { m_b_autoDisable = on; }
    bool isAutoEnable() const { return m_b_autoEnable; }
    bool isAutoDisable() const { return m_b_autoDisable; }
    void setAutoEnableDistance(float distance) { m_f_autoEnableDistance = distance; }
    void setAutoDisableDistance(float distance) { m_f_autoDisableDistance = distance; }
    float getAutoEnableDistance() const { return m_f_autoEnableDistance; }
    float getAutoDisableDistance() const { return m_f_autoDisableDistance; }

    AI_NavigationMesh& getNavigationMesh() { return m_navigationMesh; }
    const AI_NavigationMesh& getNavigationMesh() const { return m_navigationMesh; }
    // Grows with every addition and removal of an entity.
    int getChangeCounter() const { return m_i_changeCounter; }
    // In activation order: the update order.
    const nArray<AI_Agent*>& getActiveAgents() const { return m_arr_activeAgents; }
    const nList& getEntities() const { return m_entities; }

    void update(double frameTime);

    // Every entity whose box's bounding sphere meets the sphere, but `skip`.
    void collectAgents(const vector3& centre, float radius, nArray<AI_Entity*>& out, const AI_Entity* skip);

private:
    friend class AI_Agent;
    friend class AI_Entity;  // moves its entry in the grid
    void activate(AI_Agent* agent);
    void deactivate(AI_Agent* agent);
    void autoDisable();
    void autoEnable(double frameTime);

    nList m_entities;
    AI_NavigationMesh m_navigationMesh;
    nSphereGrid<AI_Entity> m_entityGrid;
    float m_f_autoEnableDistance = 10.0f;
    float m_f_autoDisableDistance = 20.0f;
    AI_Ref m_ref_pivot;
    AI_Ref m_ref_hero;
    int m_i_changeCounter = 0;
    double m_d_autoEnableTimer = 0.2;
    nArray<AI_Agent*> m_arr_activeAgents;
    nArray<AI_Agent*> m_arr_scratch;
    bool m_b_autoEnable = false;
    bool m_b_autoDisable = false;
};

#endif
