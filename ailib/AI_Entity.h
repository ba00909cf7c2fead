#ifndef AI_ENTITY_H
#define AI_ENTITY_H
// A positioned object of an AI world, found through the world's entity grid
// by the box position +- size.
#include "ailib/AI_RefObject.h"
#include "kernel/nnode.h"
#include "math/bbox.h"
#include "math/vector3.h"
#include "spatial/nspheregrid.h"

class AI_World;

class AI_Entity : public AI_RefObject
{
public:
    enum Kind { ENTITY = 0, OBSTACLE = 1, AGENT = 2 };

    AI_Entity() : AI_Entity(ENTITY) {}
    // Leaves the world.
    ~AI_Entity() override;

    // False is always stored; true only while the entity is in a world.
    virtual void setActive(bool active);
    bool isActive() const { return m_b_active; }

    int getKind() const { return m_i_kind; }
    void setPosition(const vector3& position) { m_v_position = position; }
    const vector3& getPosition() const { return m_v_position; }
    // Euler angles; y is the yaw.
    void setRotation(const vector3& rotation) { m_v_rotation = rotation; }
    const vector3& getRotation() const { return m_v_rotation; }
    const vector3& getSize() const { return m_v_size; }
    void setUserData(void* data) { m_ptr_userData = data; }
    void* getUserData() const { return m_ptr_userData; }
    AI_World* getWorld() const { return m_ptr_world; }

    bbox3 getBox() const { return bbox3(m_v_position - m_v_size, m_v_position + m_v_size); }
    // Moves the entity in the world's grid to its current box.
    void updateSpatialElement();

protected:
    explicit AI_Entity(int kind);
    void setSize(const vector3& size) { m_v_size = size; }

private:
    friend class AI_World;
    template <class> friend class nSphereGrid;
    nNode m_worldNode;
    int m_i_kind;
    vector3 m_v_position;
    vector3 m_v_rotation;
    AI_World* m_ptr_world = nullptr;
    bool m_b_active = false;
    vector3 m_v_size{1.0f, 1.0f, 1.0f};
    nSphereGridPlace m_gridPlace;
    void* m_ptr_userData = nullptr;
};

#endif
