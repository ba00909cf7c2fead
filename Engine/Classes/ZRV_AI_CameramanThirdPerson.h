#ifndef ZRV_AI_CAMERAMANTHIRDPERSON_H
#define ZRV_AI_CAMERAMANTHIRDPERSON_H
// A cameraman that follows a named game object from behind and above: the
// offset blends between the block's two distances by the height blend and
// turns with the target; the camera speeds up towards the wanted point,
// brakes in time and looks at the target. The hero camera derives from it.
#include "ZRV_AI_Cameraman.h"
#include "ZRV_DT_String.h"
#include "math/vector3.h"

class ZRV_GO_GameObject;

class ZRV_AI_CameramanThirdPerson : public ZRV_AI_Cameraman
{
public:
    ZRV_AI_CameramanThirdPerson();

    void setParams(const ZRV_PRM_Camera* params) override;
    void update(float frame_time) override;
    void deactivate() override { m_b_active = false; }
    void activate() override { m_b_active = true; }
    // The followed object, looked up by name whenever the last one is gone;
    // null when the level has none of that name.
    virtual ZRV_GO_GameObject* getTarget();

    // 0 is the first distance, 1 the second.
    void setHeightBlend(float blend) { m_f_height_blend = blend; }
    float getHeightBlend() const { return m_f_height_blend; }

    // Turns a vector about the vertical axis.
    static vector3 rotateAboutY(const vector3& v, float angle);

protected:
    ~ZRV_AI_CameramanThirdPerson() override = default;

    // True when this call found the target anew.
    bool resolveTarget();
    // "camup" and "camdown"; true when either was pressed.
    bool readHeightInput();
    // Speed and direction that bring the camera to the wanted point.
    void approach(const vector3& wanted, float frame_time);
    // Turns the camera at `from` so that it looks at `to`.
    void orient(const vector3& from, const vector3& to);
    float clampPitch(float pitch) const;
    // Without settings nothing ever activates game input.
    static bool isGameInputActive();

    float m_f_height_blend = 0.7f;
    nRef<ZRV_GO_GameObject> m_ref_target;
    bool m_b_pitch_clamp = false;
    float m_f_min_pitch = 0.0f;
    float m_f_max_pitch = 0.0f;
    vector3 m_v_distance1;
    vector3 m_v_distance2;
    vector3 m_v_lookat1;
    vector3 m_v_lookat2;

private:
    ZRV_DT_String m_str_target_name;
};

bool zrvaicameramanthirdperson_init(nClass* cl, nKernelServer* ks);

#endif
