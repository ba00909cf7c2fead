#ifndef ZRV_ZORVANHAND_H
#define ZRV_ZORVANHAND_H
// One of the hero's four hands ("lu", "ru", "lb", "rb"): it holds what the
// hero's holder of its name holds, and is either steered by the player
// (active: it aims at the hero's aim point and fires on "fire") or decides
// on its own every 0.2 s with the shared hand decision graph. Its arm aims
// by inverse kinematics, blended in and out through its IK pose track.
#include "ZRV_GO_GameObject.h"
#include "ailib/AI_StateGraphContext.h"
#include "kernel/narray.h"
#include "kernel/nref.h"
#include "math/matrix44.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include <cstdint>

class AI_StateGraph;
class nAnimEditor;
class nAnimTrack;
class nIKBone;
class nIKSkeleton;
class ZRV_GO_Actor;
class ZRV_GO_ActorHolder;
class ZRV_GO_Gun;
class ZRV_GO_Hero;
class ZRV_PRM_Creator;
class ZRV_ZorvanHand;

// The hand's cursor into the decision graph.
struct ZRV_HandGraphContext : AI_StateGraphContext
{
    ZRV_ZorvanHand* hand = nullptr;
};

class ZRV_ZorvanHand
{
public:
    enum HAND { LU = 0, RU = 1, LB = 2, RB = 3, HANDS = 4 };
    enum DECISION { D_REST = 0, D_SWEEP = 1, D_AIM = 2, D_SHOOT = 3, D_STRIKE = 4 };
    enum AIMING { AIM_OFF = 0, AIM_BLENDING_IN = 1, AIM_ON = 2, AIM_BLENDING_OUT = 3 };
    enum AIM_MODE { AT_HERO_POINT = 0, SWEEPING = 1, AT_AIM_TARGET = 2 };
    enum BUSY_ACTION { B_PICK = 0, B_DROP = 1, B_RELOAD = 2 };
    // Tracks of the hand's own editor.
    enum TRACK { T_MOVEMENT_LAST = 16, T_PUNCH = 17, T_STRIKE = 18, T_DROP = 19, T_RELOAD = 20, T_IK_POSE = 21 };
    // The hero's pick track of hand 0; the others follow it.
    static const int HERO_PICK_TRACK = 23;
    static const float DECISION_PERIOD;
    static const char* const NAMES[HANDS];

    ZRV_ZorvanHand();
    ZRV_ZorvanHand(const ZRV_ZorvanHand&) = delete;
    ZRV_ZorvanHand& operator=(const ZRV_ZorvanHand&) = delete;

    void init(ZRV_GO_Hero* hero, int index, ZRV_PRM_Creator* creator);
    void update(float dt);
    int getIndex() const { return m_i_index; }
    const char* getName() const { return NAMES[m_i_index]; }
    bool isLeft() const { return m_i_index == LU || m_i_index == LB; }
    bool isLower() const { return m_i_index == LB || m_i_index == RB; }

    // The hero's holder of the hand's name, by its index; -1 for none.
    void setHolderIndex(int index) { m_i_holder = index; }
    ZRV_GO_ActorHolder* getHolder() const;
    ZRV_GO_GameObject* getHeldObject() const;
    ZRV_GO_Gun* getGun() const;
    // The gun unless it is a close gun.
    ZRV_GO_Gun* getShootingGun() const;

    // What the hero's inputs ask.
    void fire();
    void shoot();
    void reload();
    void pick();
    void drop();
    void activate();
    void deactivate();
    void disable();
    void setBlocked(bool blocked);
    bool isBlocked() const { return testFlag(F_BLOCKED); }
    bool isActive() const { return testFlag(F_ACTIVE); }
    bool isEnabled() const { return testFlag(F_ENABLED); }
    bool isBusy() const { return testFlag(F_BUSY); }
    bool isChanged() const { return m_b_changed; }
    void setChanged(bool changed) { m_b_changed = changed; }
    void refreshAim();
    void resetAim();
    const nArray<int>& getBoneIndices() const { return m_arr_bone_indices; }

    // The actor whose health bar the hand shows; null or a non-actor hides it.
    void setTarget(ZRV_GO_GameObject* object);
    ZRV_GO_Actor* getTarget() const;
    ZRV_GO_GameObject* getShootTarget() const { return m_ref_shoot_target.get_unsafe(); }
    ZRV_GO_GameObject* getAimTarget() const { return m_ref_aim_target.get_unsafe(); }
    ZRV_GO_GameObject* getStrikeTarget() const { return m_ref_strike_target.get_unsafe(); }
    void setShootTarget(ZRV_GO_GameObject* object);
    void setAimTarget(ZRV_GO_GameObject* object);
    void setStrikeTarget(ZRV_GO_GameObject* object);

    // The decision graph.
    void decide(float dt);
    void setDecision(int decision);
    int getDecision() const { return m_i_decision; }
    float getDecisionAge() const { return m_f_decision_age; }
    float getDecisionDuration() const { return m_f_decision_duration; }
    ZRV_GO_Hero* getHero() const { return m_ptr_hero; }
    const ZRV_HandGraphContext& getGraphCursor() const { return m_graph_cursor; }
    static AI_StateGraph& decisionGraph();
    void playPunch();
    void playStrike();

    // Aiming.
    void setAiming(bool on);
    int getAimingState() const { return m_i_aiming; }
    int getAimMode() const { return m_i_aim_mode; }
    bool isSmoothAim() const { return testFlag(F_SMOOTH_AIM); }
    void aimAt(const vector3& point, float dt);
    void sweepStep(float dt);
    void targetStep(float dt);
    void resetSweep();
    void enableBonesOnOwnTracks(bool on);
    // One smoothed IK step of the chain towards the point; true when it arrived.
    bool smoothAimStep(nIKSkeleton* skeleton, nIKBone* root, const vector3& point, float dt);
    float randomSweepFraction() const;
    nIKBone* getChainRootBone() const { return m_ptr_chain_root; }
    // The shoulder: the start of the chain root bone, in model space.
    vector3 getShoulder() const;
    void getLimits(vector3& lo, vector3& hi) const;
    const matrix44& getSweepPoints() const { return m_m_sweep_points; }
    float getSweepTimer() const { return m_f_sweep_timer; }
    // A point at fraction f (low to high pitch) on the low- or high-yaw edge.
    vector3 edgePoint(bool low_yaw, float f) const;

private:
    enum FLAG : uint8_t
    {
        F_ENABLED = 1,
        F_ACTIVE = 2,
        F_BUSY = 4,
        F_SWEEP_SIDE = 8,
        F_COPY_POSE = 32,
        F_SMOOTH_AIM = 64,
        F_BLOCKED = 128,
    };
    bool testFlag(uint8_t flag) const { return (m_u_flags & flag) != 0; }
    void setFlag(uint8_t flag, bool on);

    nAnimTrack* ownTrack(int track) const;
    void playOwnTrack(int track) const;
    void setupChain(nIKSkeleton* skeleton, nIKBone*& root) const;
    void setupAimFrame();
    void setupSweep();
    void collectBoneIndices(nIKSkeleton* skeleton);
    void maskOwnTracks();
    void updateBusy();
    void finishReload();
    ZRV_ZorvanHand* findReloadPartner();
    void aimShootingGun();
    void appendSweepPoint();
    void restPose(nIKSkeleton* skeleton) const;
    void hangOnBody() const;
    void aimOnPoseSkeleton(const vector3& point, float dt);
    void aimOnIKSkeleton(const vector3& point, float dt);
    void copyPoseIntoMixer() const;
    void showAimBeam(bool shown) const;

    struct RestJoint
    {
        vector3 translation;
        quaternion rotation;
        vector3 scale;
    };

    ZRV_GO_Hero* m_ptr_hero = nullptr;
    int m_i_index = 0;
    int m_i_decision = D_REST;
    int m_i_previous_decision = D_REST;
    int m_i_holder = -1;
    int m_i_tensor = -1;
    float m_f_sweep_timer = 0.0f;
    matrix44 m_m_sweep_points;
    vector3 m_v_corners[4];
    nIKBone* m_ptr_chain_root = nullptr;
    nIKBone* m_ptr_pose_chain_root = nullptr;
    nRef<ZRV_GO_GameObject> m_ref_shoot_target;
    nRef<ZRV_GO_GameObject> m_ref_aim_target;
    nRef<ZRV_GO_GameObject> m_ref_strike_target;
    nRef<ZRV_GO_Actor> m_ref_target;
    float m_f_decision_timer = 0.0f;
    float m_f_decision_duration = 0.0f;
    float m_f_decision_age = 0.0f;
    nRef<nAnimEditor> m_ref_anim_editor;
    nArray<int> m_arr_bone_indices;
    nArray<RestJoint> m_arr_rest_pose;
    quaternion m_q_last_root_rotation;
    ZRV_HandGraphContext m_graph_cursor;
    nAnimTrack* m_ptr_busy_track = nullptr;
    int m_i_busy_action = B_PICK;
    ZRV_ZorvanHand* m_ptr_reload_partner = nullptr;
    int m_i_aiming = AIM_OFF;
    int m_i_aim_mode = SWEEPING;
    uint8_t m_u_flags = F_ENABLED | F_SWEEP_SIDE;
    bool m_b_changed = true;
};

#endif
