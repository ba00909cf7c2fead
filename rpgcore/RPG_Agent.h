#ifndef RPG_AGENT_H
#define RPG_AGENT_H
// A role-playing agent: one thing of a role-playing world with a type, a
// position and a box in the world's agent grid. Reference-counted: the
// world that creates an agent holds its first reference; the last release
// deletes it, and every engine reference to it turns invalid.
#include "kernel/nnode.h"
#include "kernel/nreferenced.h"
#include "math/bbox.h"
#include "spatial/nspheregrid.h"

class RPG_World;

class RPG_Agent : public nReferenced
{
public:
    // Type codes; 3 is not used.
    enum
    {
        CHARACTER = 1,
        ZORVAN = 2,
        GUN = 4,
        EXPLOSION = 5,
        PROJECTILE = 6,
        POWERUP = 7,
        ITEM = 8,
        USEPOINT = 9,
    };

    virtual bool isCharacter() const { return false; }
    virtual bool isOwnable() const { return false; }

    int getType() const { return m_type; }
    const vector3& getPosition() const { return m_position; }
    // Also moves the agent's box in the world's grid.
    void setPosition(const vector3& position);

    // The owner of an ownable agent; null when unowned or not ownable.
    void setOwner(RPG_Agent* owner);
    RPG_Agent* getOwner() const;

    // The game-side agent.
    void* getUserData() const { return m_node.GetPtr(); }
    void setUserData(void* data) { m_node.SetPtr(data); }

    // Null once the agent left its world.
    RPG_World* getWorld() const { return m_ptr_world; }

protected:
    explicit RPG_Agent(int type);
    ~RPG_Agent() override;

private:
    friend class RPG_World;
    template <class> friend class nSphereGrid;

    nNode m_node;
    int m_type;
    vector3 m_position;
    bbox3 m_box;
    RPG_World* m_ptr_world = nullptr;
    nSphereGridPlace m_gridPlace;
};

#endif
