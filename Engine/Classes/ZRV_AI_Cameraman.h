#ifndef ZRV_AI_CAMERAMAN_H
#define ZRV_AI_CAMERAMAN_H
// The free-flying cameraman: steers its camera with the fly keys and the
// mouse while the game is in fly mode. Base of the cameramen that follow an
// object; a camera creates its cameraman as its child "cameraman".
#include "kernel/nroot.h"

class ZRV_GO_Camera;
class ZRV_PRM_Camera;

class ZRV_AI_Cameraman : public nRoot
{
public:
    // The camera moved; null when unset or gone.
    void setGameObject(ZRV_GO_Camera* camera);
    ZRV_GO_Camera* getGameObject() const;
    // Takes the values it steers by from the camera's block.
    virtual void setParams(const ZRV_PRM_Camera* params);

    // Frame time already scaled by the camera's time scale.
    virtual void update(float frame_time);
    virtual void deactivate() {}
    virtual void activate() {}
    bool isActive() const { return m_b_active; }

    void speedUp();
    void speedDown();
    float getSpeedFactor() const { return m_f_speed_factor; }
    bool SaveCmds(nPersistServer*) override { return true; }

protected:
    ~ZRV_AI_Cameraman() override = default;

    float m_f_linear_velocity = 5.0f;
    float m_f_linear_acceleration = 5.0f;
    bool m_b_active = true;

private:
    nRef<ZRV_GO_Camera> m_ref_camera;
    float m_f_speed_factor = 1.0f;
};

bool zrvaicameraman_init(nClass* cl, nKernelServer* ks);

#endif
