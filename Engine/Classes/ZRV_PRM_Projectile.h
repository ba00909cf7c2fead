#ifndef ZRV_PRM_PROJECTILE_H
#define ZRV_PRM_PROJECTILE_H
// The projectile block: what a gun shoots. Its kind, lifetime, thrust and
// steering, its model and the prototype it turns into when it explodes.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_ResourceRef.h"

class ZRV_PRM_Projectile : public ZRV_PRM_Parameters
{
public:
    enum KIND { K_GENERIC = 0, K_GRENADE = 1, K_ROCKET = 2, K_ARROW = 3 };

    ZRV_PRM_Projectile() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    void setReferenced(bool referenced) override;

    nRoot* getModel() const { return m_res_model.get(); }
    int getType() const { return m_values.kind; }
    // Seconds; 0 means no limit.
    double getLifetime() const { return m_values.lifetime; }
    float getVelocity() const { return m_values.thrust; }
    bool isLocked() const { return m_values.lock; }
    float getFallAcceleration() const { return m_values.fall_acceleration; }
    double getStartAge() const { return m_values.start_age; }
    const ZRV_DT_String& getTargetName() const { return m_values.target_name; }
    // The explosion's creator, null when none.
    ZRV_PRM_Creator* getCreator() const { return m_res_creator.get(); }

protected:
    ~ZRV_PRM_Projectile() override;

private:
    struct Values
    {
        int kind = K_ARROW;
        double lifetime = 0.0;
        float thrust = 0.0f;
        bool lock = false;
        float fall_acceleration = 0.0f;
        double start_age = 0.0;
        ZRV_DT_String target_name;
    };

    void parseKind();

    Values m_values;
    ZRV_PRM_ResourceRef<nRoot> m_res_model;
    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_res_creator;
};

bool zrvprmprojectile_init(nClass* cl, nKernelServer* ks);

#endif
