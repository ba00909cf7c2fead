#ifndef ZRV_PRM_GUN_H
#define ZRV_PRM_GUN_H
// The gun block: the kind of a gun, its muzzle, rate of fire, impulse and
// flags, the kind's own distances and angles, its models and the creator of
// what it shoots. It also makes the gun behaviour of its kind. A container
// block holds one child block per actor holder.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_ResourceRef.h"
#include "math/vector3.h"

class nSceneNode;
class ZRV_GUN_Gun;
class ZRV_Level;

class ZRV_PRM_Gun : public ZRV_PRM_Parameters
{
public:
    enum KIND { K_FIRE = 1, K_CLOSE = 2, K_FLAME = 3, K_BEAM = 4, K_HAMMER = 5 };

    ZRV_PRM_Gun() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    void setReferenced(bool referenced) override;
    int getDescriptor() const override { return D_CONTAINER; }

    // A new behaviour of the block's kind, bound to the level; the caller owns it.
    ZRV_GUN_Gun* createGun(ZRV_Level* level);

    int getKind() const { return m_values.kind; }
    nSceneNode* getModel() const { return sceneNode(m_res_model.get()); }
    nSceneNode* getTrailModel() const { return sceneNode(m_res_trail_model.get()); }
    const vector3& getMuzzlePosition() const { return m_values.muzzle; }
    float getTrailWidth() const { return m_f_trail_width; }
    float getShotSoundDelay() const { return m_values.shot_sound_delay; }
    double getPeriod() const { return m_values.period; }
    float getImpulse() const { return m_values.impulse; }
    float getValue1() const { return m_values.value1; }
    float getValue2() const { return m_values.value2; }
    float getAimAngle() const { return m_values.value3; }
    bool isLocked() const { return m_values.lock; }
    bool isLookAt() const { return m_values.look_at; }
    bool isTransparent() const { return m_values.transparent; }
    int getFrames() const { return m_values.frames; }
    // The creator a shot spawns, null for instant hits.
    ZRV_PRM_Creator* getCreator() const { return m_res_creator.get(); }

protected:
    ~ZRV_PRM_Gun() override;

private:
    struct Values
    {
        int kind = K_FIRE;
        vector3 muzzle;
        int frames = 1;
        double period = 1.0;
        float impulse = 0.0f;
        float shot_sound_delay = 0.0f;
        bool lock = false;
        bool look_at = false;
        bool transparent = false;
        float value1 = 0.0f;
        float value2 = 0.0f;
        float value3 = 0.0f;
    };

    static nSceneNode* sceneNode(nRoot* model);
    bool parseKind();
    void readKindValues();
    bool loadModel(int key, ZRV_PRM_ResourceRef<nRoot>& model);
    void measureTrail();

    Values m_values;
    float m_f_trail_width = 0.1f;
    ZRV_PRM_ResourceRef<nRoot> m_res_trail_model;
    ZRV_PRM_ResourceRef<nRoot> m_res_model;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_creator;
};

bool zrvprmgun_init(nClass* cl, nKernelServer* ks);

#endif
