#ifndef ZRV_GO_PROJECTILE_H
#define ZRV_GO_PROJECTILE_H
// A bullet, grenade, rocket or arrow: a body that flies under physics, ages,
// may home in on a target, pushes itself with thrust and extra fall, and
// finally explodes into the objects of its explosion creator. A stored
// projectile keeps its age and its target's name.
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_ModelContext.h"
#include "ZRV_DT_String.h"

class ZRV_Level;
class ZRV_PHY_Agent;
class ZRV_PRM_Projectile;
class ZRV_RPG_Agent;

class ZRV_GO_Projectile : public ZRV_GO_GameObject
{
public:
    // Seconds an arrow waits after its contact before it explodes.
    static constexpr double CONTACT_DELAY = 2.0;

    ZRV_GO_Projectile();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return PROJECTILE; }

    void setTarget(ZRV_GO_GameObject* target) { m_ref_target = target; }
    // Null without a target or once it died.
    ZRV_GO_GameObject* getTarget() const { return m_ref_target.get_unsafe(); }
    // Spawns the explosion objects and queues the projectile for removal, once.
    void explode();
    bool hasExploded() const { return m_b_exploded; }
    double getAge() const { return m_d_age; }
    // The prototype's projectile block.
    ZRV_PRM_Projectile* getParams() const;
    const nRenderContext& getRenderContext() const { return m_model.getRenderContext(); }

protected:
    ~ZRV_GO_Projectile() override;

private:
    ZRV_Level* level() const;
    ZRV_PHY_Agent* physicalAgent() const;
    void countDown(double dt);
    void touch(ZRV_PHY_Agent* agent);
    void hitFirstPartner(ZRV_PHY_Agent* agent, ZRV_RPG_Agent* role);
    // False when the projectile passed its target and exploded.
    bool fly(ZRV_PHY_Agent* agent, float frame_time);
    // Turns the velocity toward the target; false when the target was passed.
    bool home(ZRV_PHY_Agent* agent, float frame_time, vector3& thrust_direction, bool& steered);
    void resolveTargetName();
    void face(ZRV_PHY_Agent* agent, const quaternion& rotation);
    void spawnExplosion(ZRV_Level* my_level);
    void shareOwner(ZRV_GO_GameObject* object) const;

    float m_f_min_target_distance = 35000.0f;
    double m_d_age = 0.0;
    double m_d_contact_timer = 0.0;
    ZRV_GO_ModelContext m_model;
    nRef<ZRV_GO_GameObject> m_ref_target;
    ZRV_DT_String m_str_target_name;
    bool m_b_exploded = false;
    bool m_b_timer_running = false;
    // Set by the first contact step, damaging or not, and by passing the target.
    bool m_b_contact_handled = false;
};

bool zrvgoprojectile_init(nClass* cl, nKernelServer* ks);

#endif
