#ifndef ZRV_AI_CAMERAMANZORVAN_H
#define ZRV_AI_CAMERAMANZORVAN_H
// The hero camera: follows the hero from behind at a height and heading the
// player steers, pulls in before walls, and tells the hero where its aiming
// ray meets the world. Circles a dead hero.
#include "ZRV_AI_CameramanThirdPerson.h"
#include "math/vector2.h"

class ZRV_GO_Hero;

class ZRV_AI_CameramanZorvan : public ZRV_AI_CameramanThirdPerson
{
public:
    ZRV_AI_CameramanZorvan();

    void update(float frame_time) override;
    // Also starts the heading from where the camera stands and tells the
    // hero which camera follows it.
    ZRV_GO_GameObject* getTarget() override;

    float getHeading() const { return m_f_heading; }
    float getLookBlend() const { return m_f_look_blend; }
    const vector3& getCameraOffset() const { return m_v_camera_offset; }
    const vector3& getLookAtOffset() const { return m_v_lookat_offset; }
    const vector2& getAimPoint() const { return m_v_aim_point; }

protected:
    ~ZRV_AI_CameramanZorvan() override = default;

private:
    void readInput();
    void recomputeOffsets();
    void place(ZRV_GO_Hero* hero, float frame_time);
    void aim(ZRV_GO_Hero* hero);
    void orbit(float frame_time);
    void startHeading(const vector3& hero_position);

    vector3 m_v_lookat_offset;
    vector3 m_v_camera_offset;
    float m_f_look_blend = 0.3f;
    float m_f_heading = 0.0f;
    bool m_b_dirty = true;
    vector2 m_v_aim_point = vector2(0.5f, 0.5f);
};

bool zrvaicameramanzorvan_init(nClass* cl, nKernelServer* ks);

#endif
