#ifndef ZRV_PRM_EXPLOSION_H
#define ZRV_PRM_EXPLOSION_H
// The explosion block: the particle model an explosion shows, the radius of
// its blast and the impulse it gives to what it touches.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_ResourceRef.h"

class ZRV_PRM_Explosion : public ZRV_PRM_Parameters
{
public:
    ZRV_PRM_Explosion() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    void setReferenced(bool referenced) override;

    nRoot* getModel() const { return m_res_model.get(); }
    float getRadius() const { return m_f_radius; }
    float getImpulse() const { return m_f_impulse; }

protected:
    ~ZRV_PRM_Explosion() override;

private:
    ZRV_PRM_ResourceRef<nRoot> m_res_model;
    float m_f_radius = 1.0f;
    float m_f_impulse = 1.0f;
};

bool zrvprmexplosion_init(nClass* cl, nKernelServer* ks);

#endif
