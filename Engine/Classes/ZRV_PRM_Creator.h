#ifndef ZRV_PRM_CREATOR_H
#define ZRV_PRM_CREATOR_H
// Places the instances of one prototype (or prototype group) in a level. Its
// own blocks override the same-named blocks of the prototype, key by key.
#include "ZRV_PRM_Composite.h"
#include "math/quaternion.h"

class ZRV_PRM_Prototype;
class ZRV_GO_GameObject;
class ZRV_LevelBase;

class ZRV_PRM_Creator : public ZRV_PRM_Composite
{
public:
    ZRV_PRM_Creator();

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    bool isContainer() const override { return false; }

    void setLevel(ZRV_LevelBase* level);
    ZRV_LevelBase* getLevel() const;
    ZRV_PRM_Prototype* getPrototype() const;

    const vector3& getPosition() const { return m_v_position; }
    const vector3& getRotation() const { return m_v_rotation; }
    const vector3& getScale() const { return m_v_scale; }
    bool hasQuaternionRotation() const { return m_b_has_quaternion; }
    const quaternion& getQuaternionRotation() const { return m_q_rotation; }

    // Creates the game objects under the level's scene node, named after the
    // creator; the cursor then stands at the first of them.
    bool createGameObjects();
    ZRV_GO_GameObject* getGameObject() const;
    ZRV_PRM_Prototype* getInstancePrototype() const;
    // False at the last instance, where the cursor stays.
    bool nextGameObject();
    int getGameObjectsNumber() const { return m_arr_instances.Size(); }

protected:
    ~ZRV_PRM_Creator() override;

private:
    struct Instance
    {
        nRef<ZRV_GO_GameObject> object;
        nRef<ZRV_PRM_Prototype> prototype;
    };

    void readPlacement();
    // Links every block of the creator to its same-named prototype block.
    static void pair(ZRV_PRM_Parameters* block, ZRV_PRM_Parameters* counterpart, const char* creator_name);
    // The instances of one prototype (a member of a group, or the prototype itself).
    bool createInstances(ZRV_PRM_Prototype* prototype, const nString& base_name);
    bool createInstance(ZRV_PRM_Prototype* prototype, const nString& name);

    vector3 m_v_position;
    vector3 m_v_rotation;
    vector3 m_v_scale;
    nRef<ZRV_PRM_Prototype> m_ref_prototype;
    nArray<Instance> m_arr_instances;
    int m_i_instance = 0;
    nRef<ZRV_LevelBase> m_ptr_level;
    quaternion m_q_rotation;
    bool m_b_has_quaternion = false;
};

bool zrvprmcreator_init(nClass* cl, nKernelServer* ks);

#endif
