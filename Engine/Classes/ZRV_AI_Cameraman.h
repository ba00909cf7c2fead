#ifndef ZRV_AI_CAMERAMAN_H
#define ZRV_AI_CAMERAMAN_H
// The free-flying cameraman: steers its camera with the fly keys and the
// mouse while the game is in fly mode.
#include "ZRV_Agent.h"

class ZRV_GO_Camera;
class ZRV_PRM_Camera;

class ZRV_AI_Cameraman : public ZRV_Agent
{
public:
    virtual void update(float frameTime);
    virtual void deactivate() {}
    virtual void activate() {}
    bool isActive() const { return m_b_active; }

    void setParams(ZRV_PRM_Camera* params);
    void speedUp();
    void speedDown();
    float getSpeedFactor() const { return m_f_speed_factor; }
    bool SaveCmds(nPersistServer*) override { return true; }

protected:
    ZRV_GO_Camera* camera() const;

    nRef<ZRV_PRM_Camera> m_ref_params;
    float m_f_speed_factor = 1.0f;
    bool m_b_active = true;
};

bool zrvaicameraman_init(nClass* cl, nKernelServer* ks);

#endif
