#ifndef ZRV_LEVELBASE_H
#define ZRV_LEVELBASE_H
// What creators and game objects need of their level. The level class
// derives from it.
#include "kernel/nroot.h"
#include "ZRV_DT_String.h"

class ZRV_GO_GameObject;

class ZRV_LevelBase : public nRoot
{
public:
    // The node under which the level's game objects live.
    virtual nRoot* getSceneNode() = 0;
    // Puts the object on the list of objects the level updates each frame.
    virtual void addUpdatedObject(ZRV_GO_GameObject* ptr_go) = 0;
    // A name made from the base that no object of the level has.
    virtual ZRV_DT_String getSafeName(const ZRV_DT_String& base) = 0;

protected:
    ~ZRV_LevelBase() override = default;
};

#endif
