#ifndef ZRV_RPG_SPACE_H
#define ZRV_RPG_SPACE_H
// The level's role-playing space: the role-playing agents of the level's objects.
#include "ZRV_Space.h"
#include "ZRV_DT_Parameter.h"
#include "kernel/nhashmap.h"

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

    // The level's named booleans that dialogues test and set. Getting a
    // value requires the name.
    void setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value);
    const ZRV_DT_Parameter& getParam(const ZRV_DT_String& name) const;
    bool isParam(const ZRV_DT_String& name) const { return m_map_param_names.Exists(name.Get()); }

protected:
    ~ZRV_RPG_Space() override;

private:
    nHashMap<int> m_map_param_names;
    nArray<ZRV_DT_Parameter> m_arr_param_values;
};

bool zrvrpgspace_init(nClass* cl, nKernelServer* ks);

#endif
