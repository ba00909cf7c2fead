#ifndef ZRV_GO_ACTORHOLDER_H
#define ZRV_GO_ACTORHOLDER_H
// One holder of an actor: the joint definition of its block and the object
// it carries, by reference and by name (the name survives a save while the
// object is looked up again after a load).
#include "ZRV_DT_String.h"
#include "ZRV_PRM_Actor.h"
#include "kernel/nref.h"

#include "ZRV_GO_GameObject.h"

class ZRV_GUN_Gun;

struct ZRV_GO_ActorHolder
{
    ZRV_DT_String held_name;
    nRef<ZRV_GO_GameObject> object;
    const ZRV_PRM_Actor::Holder* definition = nullptr;
    // A built-in gun from the creator's gun block, owned by the actor.
    ZRV_GUN_Gun* gun = nullptr;
    // The held gun fires every frame while set.
    bool using_flag = false;
};

#endif
