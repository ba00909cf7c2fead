#ifndef ZRV_PRM_BODY_H
#define ZRV_PRM_BODY_H
// The body block: makes a game object a rigid body of a total mass spread as
// a sphere, box, capsule or cylinder, with its starting velocities and the
// scale of the explosion forces it takes. A body needs a collision block.
#include "ZRV_PRM_Parameters.h"
#include "math/vector3.h"

class ZRV_PRM_Body : public ZRV_PRM_Parameters
{
public:
    enum TYPE
    {
        SPHERE = 1,
        BOX = 2,
        CAPSULE = 3,
        CYLINDER = 4,
    };

    ZRV_PRM_Body() = default;

    bool init() override;
    void clear() override;
    int getDescriptor() const override { return D_REQUIRES_COLLISION; }
    // A pick geom of the mass shape, with a debug shape.
    bool createPickGeoms(ZRV_Agent* pick_agent, bool flag) override;

    int getType() const { return m_i_type; }
    float getMass() const { return m_f_mass; }
    float getFriction() const { return m_f_friction; }
    float getRadius() const { return m_f_radius; }
    float getLength() const { return m_v_lengths.x; }
    const vector3& getLengths() const { return m_v_lengths; }
    const vector3& getLinearVelocity() const { return m_v_linear_velocity; }
    const vector3& getAngularVelocity() const { return m_v_angular_velocity; }
    float getScale() const { return m_f_scale; }

protected:
    ~ZRV_PRM_Body() override;

private:
    bool parseType();

    int m_i_type = SPHERE;
    float m_f_mass = 10.0f;
    float m_f_friction = 0.75f;
    float m_f_radius = 1.0f;
    vector3 m_v_lengths{1.0f, 1.0f, 1.0f};
    vector3 m_v_linear_velocity;
    vector3 m_v_angular_velocity;
    float m_f_scale = 1.0f;
};

bool zrvprmbody_init(nClass* cl, nKernelServer* ks);

#endif
