#ifndef ZRV_GUN_GUN_H
#define ZRV_GUN_GUN_H
// What a gun does when it is used: the base of the gun behaviours. A gun
// object owns one, and so can an actor's holder without any gun object.
// The behaviour records a shot on fire and carries it out in its next
// update; hits go to the role-playing world, pushes to the physics.
#include "ZRV_PHY_Server.h"
#include "kernel/nref.h"
#include "math/matrix44.h"
#include "scene/nrendercontext.h"

class nSceneNode;
class ZRV_GO_GameObject;
class ZRV_Level;
class ZRV_PHY_Space;
class ZRV_PRM_Gun;
class ZRV_RPG_Agent;

class ZRV_GUN_Gun
{
public:
    // Gun kinds, as the gun block names them.
    enum KIND { FIRE = 1, CLOSE = 2, FLAME = 3, BEAM = 4, HAMMER = 5 };

    explicit ZRV_GUN_Gun(nSceneNode* model = nullptr);
    ZRV_GUN_Gun(const ZRV_GUN_Gun&) = delete;
    ZRV_GUN_Gun& operator=(const ZRV_GUN_Gun&) = delete;
    virtual ~ZRV_GUN_Gun();

    virtual void update(double time, double frame_time, int frame_id);
    // True when a shot, strike or burst was recorded.
    virtual bool fire(ZRV_GO_GameObject* target);
    virtual int getKind() const { return 0; }
    // A negative range: the gun has no fixed range.
    virtual float getMinRange() const { return 0.0f; }
    virtual float getMaxRange() const { return 35000.0f; }
    virtual void setAimMatrix(const matrix44& aim) { m_m_aim = aim; }

    // Whether the behaviour wants an aim matrix and its update.
    bool isAiming() const { return m_b_aiming; }
    ZRV_PRM_Gun* getParams() const;
    bool isTargetLocking() const;
    bool isTargetAiming() const;
    void setParams(ZRV_PRM_Gun* params);
    void setLevel(ZRV_Level* level);
    void setPhysicalSpace(ZRV_PHY_Space* space);
    void setRoleAgent(ZRV_RPG_Agent* agent);
    // Null for built-in guns.
    ZRV_RPG_Agent* getRoleAgent() const;
    double getTimeSinceShot() const { return m_d_since_shot; }
    // For frames in which the behaviour gets no update of its own.
    void addTimeSinceShot(double frame_time) { m_d_since_shot += frame_time; }

    // Straight at a target within half the aim angle of the gun's heading
    // when the block asks for it, else along the aim's x axis.
    vector3 aimDirection(const matrix44& aim, ZRV_GO_GameObject* target) const;
    // An instant hit along the aim: the first object that is no friend.
    ZRV_GO_GameObject* shootRay(const matrix44& aim, float length, ZRV_GO_GameObject* target);

protected:
    ZRV_Level* level() const;
    ZRV_PHY_Space* physicalSpace() const;
    nSceneNode* getModel() const;
    // The fire period has not yet passed since the last shot.
    bool isCoolingDown() const;
    // Whether a hit of this gun on the object would be queued: both have
    // role agents and are not friends.
    bool isFoe(ZRV_GO_GameObject* object) const;
    void queueHit(ZRV_GO_GameObject* object) const;
    // Pushes the object's body by the block's impulse along the direction.
    void push(ZRV_GO_GameObject* object, vector3 direction) const;
    // Fills the hit list with what touches a sphere around the muzzle.
    void querySphere(float radius);

    bool m_b_aiming = false;
    nRenderContext m_model_context;
    matrix44 m_m_aim;
    double m_d_since_shot = 35000.0;
    ZRV_PHY_Server::HitArray m_arr_hits;
    bool m_b_fired_last_frame = false;
    bool m_b_firing_this_frame = false;

private:
    nRef<ZRV_PRM_Gun> m_ref_params;
    nRef<ZRV_RPG_Agent> m_ref_role_agent;
    nRef<nSceneNode> m_ref_model;
    nRef<ZRV_Level> m_ref_level;
    nRef<ZRV_PHY_Space> m_ref_space;
};

#endif
