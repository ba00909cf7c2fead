/*
 * Holds the settings of one camera block as plain values that init() fills from the parameters and
 * the getters hand out unchanged. The kind and the cameraman class name belong together: init()
 * derives the second from the first. Getters that return references point into the block, so they
 * follow its later changes and must not outlive it.
 */
#ifndef ZRV_PRM_CAMERA_H
#define ZRV_PRM_CAMERA_H
// The camera block: which cameraman moves the camera, its speeds, offsets
// and look-at points.
#include "ZRV_PRM_Parameters.h"
#include "math/vector3.h"

class ZRV_PRM_Camera : public ZRV_PRM_Parameters
{
public:
    // The values index the table of cameraman class names in the source file, so a new kind needs
    // an entry there at the same position.
    enum KIND { FLY = 0, THIRDPERSON = 1, ZORVAN = 2 };

    ZRV_PRM_Camera();

    bool init() override;
    void clear() override;

    int getType() const { return m_i_type; }
    const ZRV_DT_String& getCameramanClass() const { return m_str_cameraman_class; }
    float getLinearVelocity() const { return m_f_linear_velocity; }
    float getLinearAcceleration() const { return m_f_linear_acceleration; }
    float getAngularVelocity() const { return m_f_angular_velocity; }
    const vector3& getDistance1() const { return m_v_distance1; }
    const vector3& getDistance2() const { return m_v_distance2; }
    const vector3& getLookAt1() const { return m_v_lookat1; }
    const vector3& getLookAt2() const { return m_v_lookat2; }
    float getState() const { return m_f_state; }
    const ZRV_DT_String& getGameObject() const { return m_str_game_object; }

protected:
    ~ZRV_PRM_Camera() override;

private:
    bool parseType();
    void resetMembers();

    int m_i_type = FLY;
    ZRV_DT_String m_str_cameraman_class;
    // These initial values hold for each parameter the block leaves out at its first init().
    float m_f_linear_velocity = 5.0f;
    float m_f_linear_acceleration = 5.0f;
    float m_f_angular_velocity = 3.14159274f;
    vector3 m_v_distance1{-5.0f, 3.0f, 0.0f};
    vector3 m_v_distance2{-3.0f, 10.0f, 0.0f};
    vector3 m_v_lookat1{0.0f, 0.0f, 0.0f};
    vector3 m_v_lookat2{0.0f, 0.0f, 0.0f};
    float m_f_state = 0.7f;
    ZRV_DT_String m_str_game_object;
};

bool zrvprmcamera_init(nClass* cl, nKernelServer* ks);

#endif
