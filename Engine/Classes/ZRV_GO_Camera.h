#ifndef ZRV_GO_CAMERA_H
#define ZRV_GO_CAMERA_H
// A camera: the level renders through its camera description; its
// cameraman decides where it goes and where it looks. The camera moves by
// the speed and direction the cameraman gives it, and its listener is where
// the level's sounds are heard.
#include "ZRV_GO_GameObject.h"
#include "gfx/ncamera2.h"
#include "audio/nlistener3.h"

class ZRV_AI_Cameraman;
class ZRV_PRM_Camera;

class ZRV_GO_Camera : public ZRV_GO_GameObject
{
public:
    ZRV_GO_Camera();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    void pushTransformToAgents() override;
    void takeTransformFromAgent(int kind) override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return CAMERA; }

    // Null when the block's cameraman class could not be made.
    ZRV_AI_Cameraman* getCameraman() const;
    void activateCameraman();
    void deactivateCameraman();
    const nCamera2& getCamera() const { return m_camera; }
    const nListener3& getListener() const { return m_listener; }
    float getSpeed() const { return m_f_speed; }
    void setSpeed(float speed) { m_f_speed = speed; }
    const vector3& getDirection() const { return m_v_direction; }
    void setDirection(const vector3& direction) { m_v_direction = direction; }

protected:
    ~ZRV_GO_Camera() override;

private:
    bool createCameraman(const ZRV_PRM_Camera* params);
    void move(float step);

    nCamera2 m_camera;
    nRef<ZRV_AI_Cameraman> m_ref_cameraman;
    float m_f_speed = 0.0f;
    vector3 m_v_direction;
    nListener3 m_listener;
};

bool zrvgocamera_init(nClass* cl, nKernelServer* ks);

#endif
