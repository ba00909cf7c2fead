#ifndef ZRV_AI_SPACE_H
#define ZRV_AI_SPACE_H
// The level's AI space: the AI agents of the level's objects.
#include "ZRV_Space.h"

class ZRV_GO_GameObject;
class ZRV_PRM_Creator;

class ZRV_AI_Space : public ZRV_Space
{
public:
    bool open();
    void close();
    // Creates the object's agent from its block; nothing when the block is removed.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source);
    void removeGameObject(ZRV_GO_GameObject* obj);
    // The per-frame step, only while the space is active.
    void trigger(double frameTime);
    // Updates the game object of every agent of the space.
    void updateGameObjects(double time, double frameTime, int frameNumber);

protected:
    ~ZRV_AI_Space() override;
};

bool zrvaispace_init(nClass* cl, nKernelServer* ks);

#endif
