#ifndef ZRV_RPG_SPACE_H
#define ZRV_RPG_SPACE_H
// The level's role-playing space: the role-playing agents of the level's objects.
#include "ZRV_Space.h"

class ZRV_GO_GameObject;
class ZRV_PRM_Creator;

class ZRV_RPG_Space : public ZRV_Space
{
public:
    bool open();
    void close();
    // Creates the object's agent from its block; nothing when the block is removed.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source);
    void removeGameObject(ZRV_GO_GameObject* obj);
    // The per-frame step, only while the space is active.
    void trigger(double frameTime);


protected:
    ~ZRV_RPG_Space() override;
};

bool zrvrpgspace_init(nClass* cl, nKernelServer* ks);

#endif
