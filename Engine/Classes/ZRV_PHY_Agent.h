#ifndef ZRV_PHY_AGENT_H
#define ZRV_PHY_AGENT_H
// The physics side of one game object: its rigid body (optional) and its
// collision geoms, the pose passed between body and game object, the
// collision flags and contact partners of the last physics frame, and the
// body controls that game objects and powers use.
#include "ZRV_Agent.h"
#include "ZRV_PHY_CollisionRecord.h"
#include "kernel/narray.h"
#include <ode/common.h>

class nOpendeBody;
class nOpendeGeom;
class ZRV_PHY_Space;
class ZRV_PRM_Body;

class ZRV_PHY_Agent : public ZRV_Agent
{
public:
    enum FLAG
    {
        COLLIDED = 1,
        COLLIDED_BODY = 2,
        RAY_TRANSPARENT = 4,
        RECORD_CONTACTS = 8,
        SCALED_EXPLOSION = 16,
    };

    ZRV_PHY_Agent() = default;

    // ---- ZRV_Agent ----
    void synchronize() override;
    bool storeState() override;
    vector3 getTranslation() const override { return m_v_position; }
    quaternion getQuaternionRotation() const override { return m_q_rotation; }
    bool isQuaternionRotation() const override { return true; }
    bool hasCollided() const override { return testFlags(COLLIDED); }
    virtual void setTranslation(const vector3& position);
    virtual void setQuaternionRotation(const quaternion& rotation);

    // ---- body ----
    void setLinearVelocity(const vector3& velocity);
    void setAngularVelocity(const vector3& velocity);
    vector3 getLinearVelocity() const;
    vector3 getAngularVelocity() const;
    void addForce(const vector3& force);
    void addTorque(const vector3& torque);
    // Wakes the body and queues the agent, so that its geoms join the
    // dynamic space before the next step.
    void enableBody();
    void disableBody();
    bool hasBody() const { return m_ref_body.isvalid(); }
    bool isBodyEnabled() const;
    nOpendeBody* getBody() const;
    // The ODE body, for the per-step work that goes straight to ODE; null without a body.
    dBodyID getBodyId() const { return hasBody() ? m_body_id : nullptr; }
    void setBody(nOpendeBody* body);
    // The body block of the game object's prototype.
    ZRV_PRM_Body* getBodyParams() const;
    // Drops the body and keeps the geoms where they are, in the static space.
    void destroyBody();
    // A new body from the body block, with every geom attached to it.
    void createBody();

    // ---- space ----
    void setSpace(ZRV_PHY_Space* space);
    ZRV_PHY_Space* getSpace() const;
    void addCollisionRecord(const ZRV_PHY_CollisionRecord& record) { m_arr_records.Append(record); }
    int getRecordsNumber() const { return m_arr_records.Size(); }
    const ZRV_PHY_CollisionRecord& getRecord(int i) const { return m_arr_records[i]; }
    void setSolid() { m_b_solid = true; }
    bool isSolid() const { return m_b_solid; }

    // ---- flags and contacts ----
    // Also puts the agent on its space's list of flagged agents.
    void setFlags(int mask);
    void clearFlags(int mask) { m_i_flags &= ~mask; }
    bool testFlags(int mask) const { return (m_i_flags & mask) != 0; }
    // False when the agent is a partner already.
    bool addContactPartner(ZRV_PHY_Agent* agent);
    // Adds the partner when this agent records contacts.
    void recordContact(ZRV_PHY_Agent* other);
    void clearContactPartners() { m_arr_contacts.Clear(); }
    const nArray<nRef<ZRV_PHY_Agent>>& getContacts() const { return m_arr_contacts; }

    // ---- stepping ----
    void setDamping(float damping) { m_f_damping = damping; }
    float getDamping() const { return m_f_damping; }
    // Records the body's pose as the interpolation start, then damps it.
    // body is this agent's ODE body.
    void applyDamping(dBodyID body);
    // The tunnelling guard: puts a body that passed through a solid object
    // back before it. True when position and rotation were corrected.
    bool validatePose(ZRV_PHY_Space* space, vector3& position, quaternion& rotation);
    const vector3& getLastTranslation() const { return m_v_last_position; }
    const quaternion& getLastQuaternion() const { return m_q_last_rotation; }
    void setLastPose(const vector3& position, const quaternion& rotation);
    void storeTranslation(const vector3& position) { m_v_position = position; }
    void storeQuaternion(const quaternion& rotation) { m_q_rotation = rotation; }

protected:
    ~ZRV_PHY_Agent() override;

private:
    friend class ZRV_PHY_Space;
    void releaseGeoms();
    void placeGeoms();

    // What every step reads and writes comes first and side by side, next
    // to the game object reference of the base: a step visits each awake
    // agent several times, and this keeps it to a cache line or two.
    float m_f_damping = -0.01f;
    int m_i_flags = 0;
    vector3 m_v_last_position;
    quaternion m_q_last_rotation;
    // memberships of the space's lists, so that each holds an agent once
    bool m_b_wake_queued = false;
    bool m_b_flagged = false;
    bool m_b_frame_awake = false;
    bool m_b_step_awake = false;
    // the game object's pose check, fixed when it is made; kept here so
    // that a step need not touch the game object
    bool m_b_pose_check = false;
    nRef<nOpendeBody> m_ref_body;
    nRef<ZRV_PHY_Space> m_ref_space;
    // what the frame's pose hand-off reads
    dBodyID m_body_id = nullptr;  // of m_ref_body, while that lives
    vector3 m_v_position;
    quaternion m_q_rotation;
    nArray<ZRV_PHY_CollisionRecord> m_arr_records;
    nArray<nRef<ZRV_PHY_Agent>> m_arr_contacts;
    bool m_b_solid = false;
};

bool zrvphyagent_init(nClass* cl, nKernelServer* ks);

#endif
