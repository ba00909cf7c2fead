/*
 * Ties a game object to its collision geoms and, when it has one, its ODE body. synchronize
 * carries the object's pose into the body, or straight into the geoms when there is no body, while
 * createBody and destroyBody move the agent between the two cases. During stepping, applyDamping
 * notes the pose before the step and validatePose corrects a new pose that would pass through
 * something solid. Flags and contact partners gather here, and the agent reports itself to its
 * space whenever they change.
 */
#include "ZRV_PHY_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Body.h"
#include "ZRV_PRM_Collision.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Rotation.h"
#include "kernel/nkernelserver.h"
#include "ode/nodemath.h"
#include "ode/nopendebody.h"
#include "ode/nopendegeom.h"
#include <cmath>

ZRV_PHY_Agent::~ZRV_PHY_Agent()
{
    // The space drops its pointers to the agent while it is still whole. The reference is invalid
    // when the space has gone first.
    if (m_ref_space.isvalid())
        m_ref_space->forgetAgent(this);
    releaseGeoms();
}

void ZRV_PHY_Agent::releaseGeoms()
{
    // the outer geom goes first: a transform before the geom it carries
    for (ZRV_PHY_CollisionRecord& record : m_arr_records)
        if (record.m_ref_geom.isvalid())
            record.m_ref_geom->Release();
    // The geoms are released before the body they may be attached to.
    m_arr_records.Clear();
    if (m_ref_body.isvalid())
        m_ref_body->Release();
}

// ---- pose ----

static bool isPlaceable(const ZRV_PHY_CollisionRecord& record)
{
    // An ODE plane has no position or rotation, and setting one is an error.
    return record.m_i_type != ZRV_PRM_Collision::PLANE && record.m_ref_geom.isvalid();
}

void ZRV_PHY_Agent::placeGeoms()
{
    for (const ZRV_PHY_CollisionRecord& record : m_arr_records) {
        if (!isPlaceable(record))
            continue;
        // The offset is turned with the agent and then added: at (10, 0, 0), turned half round
        // about y, an offset of (0, 0, 2) puts the geom at (10, 0, -2).
        record.m_ref_geom->SetQuaternion(m_q_rotation * record.m_q_offset_rotation);
        record.m_ref_geom->SetPosition(m_v_position + m_q_rotation.rotate(record.m_v_offset_position));
    }
}

void ZRV_PHY_Agent::synchronize()
{
    ZRV_GO_GameObject* obj = gameObject();
    m_v_position = obj->getPosition();
    // The object's own quaternion is used when it has one; otherwise the rotation is taken from
    // its matrix.
    m_q_rotation = obj->isQuaternionRotation() ? obj->getQuaternionRotation()
                                               : ZRV_Rotation::matrixToQuaternion(obj->getTransformation().get_matrix33());
    if (!hasBody()) {
        placeGeoms();
        return;
    }
    // Attached geoms follow the body, so they aren't placed one by one.
    m_ref_body->SetPosition(m_v_position);
    m_ref_body->SetQuaternion(m_q_rotation);
}

void ZRV_PHY_Agent::setTranslation(const vector3& position)
{
    m_v_position = position;
    if (hasBody())
        m_ref_body->SetPosition(position);
}

void ZRV_PHY_Agent::setQuaternionRotation(const quaternion& rotation)
{
    m_q_rotation = rotation;
    if (hasBody())
        m_ref_body->SetQuaternion(rotation);
}

void ZRV_PHY_Agent::setLastPose(const vector3& position, const quaternion& rotation)
{
    m_v_last_position = position;
    m_q_last_rotation = rotation;
}

// ---- saving ----

static bool isZero(const vector3& v)
{
    // The limit holds for each component by itself, so (0.00001, 0, 0) still counts as zero.
    return std::fabs(v.x) <= 0.00001f && std::fabs(v.y) <= 0.00001f && std::fabs(v.z) <= 0.00001f;
}

bool ZRV_PHY_Agent::storeState()
{
    // Only a body that is awake and moving needs a block; for the others nothing is written and
    // the call still succeeds.
    if (!isBodyEnabled())
        return true;
    const vector3 linear = getLinearVelocity();
    const vector3 angular = getAngularVelocity();
    if (isZero(linear) && isZero(angular))
        return true;
    ZRV_PRM_Body* ptr_body_orig = getBodyParams();
    ZRV_CHECK(ptr_body_orig, "ptr_body_orig");
    // The block takes the name of the prototype's body parameters and is created in the current
    // directory, so the caller's directory decides where it is saved.
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmbody", ptr_body_orig->GetName());
    auto* block = static_cast<ZRV_PRM_Parameters*>(object);
    block->setParam(ZRV_PRM_Parameters::P_LINEARVELOCITY, ZRV_DT_Parameter(linear));
    block->setParam(ZRV_PRM_Parameters::P_ANGULARVELOCITY, ZRV_DT_Parameter(angular));
    return true;
}

// ---- body ----

nOpendeBody* ZRV_PHY_Agent::getBody() const
{
    return m_ref_body.get_unsafe();
}

void ZRV_PHY_Agent::setBody(nOpendeBody* body)
{
    // The reference and the raw ODE id are set together, so that they name the same body; null
    // clears both.
    m_ref_body = body;
    m_body_id = body ? body->GetId() : nullptr;
}

void ZRV_PHY_Agent::setLinearVelocity(const vector3& velocity)
{
    if (hasBody())
        m_ref_body->SetLinearVel(velocity);
}

void ZRV_PHY_Agent::setAngularVelocity(const vector3& velocity)
{
    if (hasBody())
        m_ref_body->SetAngularVel(velocity);
}

vector3 ZRV_PHY_Agent::getLinearVelocity() const
{
    // Without a body the agent counts as resting and gives a zero vector.
    return hasBody() ? m_ref_body->GetLinearVel() : vector3();
}

vector3 ZRV_PHY_Agent::getAngularVelocity() const
{
    return hasBody() ? m_ref_body->GetAngularVel() : vector3();
}

void ZRV_PHY_Agent::addForce(const vector3& force)
{
    if (hasBody())
        m_ref_body->AddForce(force);
}

void ZRV_PHY_Agent::addTorque(const vector3& torque)
{
    if (hasBody())
        m_ref_body->AddTorque(torque);
}

void ZRV_PHY_Agent::enableBody()
{
    if (hasBody())
        m_ref_body->Enable();
    // The wake is queued with the space even when there is no body.
    if (m_ref_space.isvalid())
        m_ref_space->queueWake(this);
}

void ZRV_PHY_Agent::disableBody()
{
    if (hasBody())
        m_ref_body->Disable();
}

bool ZRV_PHY_Agent::isBodyEnabled() const
{
    return hasBody() && m_ref_body->IsEnabled();
}

ZRV_PRM_Body* ZRV_PHY_Agent::getBodyParams() const
{
    ZRV_PRM_Prototype* prototype = gameObject()->getPrototype();
    return prototype ? static_cast<ZRV_PRM_Body*>(prototype->getBodyParams()) : nullptr;
}

void ZRV_PHY_Agent::destroyBody()
{
    if (!hasBody())
        return;
    // The geoms let go of the body first, then move to the static space; the body is released
    // last, when no placeable geom is attached to it.
    for (const ZRV_PHY_CollisionRecord& record : m_arr_records)
        if (isPlaceable(record))
            record.m_ref_geom->Detach();
    m_ref_space->moveGeoms(this, m_ref_space->getStaticSpace());
    m_ref_space->releaseBody(this);
}

void ZRV_PHY_Agent::createBody()
{
    ZRV_PRM_Body* params = getBodyParams();
    // An agent that has a body keeps it, and a prototype without body parameters gets none.
    if (hasBody() || !params)
        return;
    nOpendeBody* body = m_ref_space->createBody(gameObject(), params, this);
    for (const ZRV_PHY_CollisionRecord& record : m_arr_records)
        if (isPlaceable(record))
            record.m_ref_geom->AttachToBody(body);
}

// ---- space ----

void ZRV_PHY_Agent::setSpace(ZRV_PHY_Space* space)
{
    m_ref_space = space;
}

ZRV_PHY_Space* ZRV_PHY_Agent::getSpace() const
{
    return m_ref_space.get_unsafe();
}

// ---- flags and contacts ----

void ZRV_PHY_Agent::setFlags(int mask)
{
    // Bits are added and earlier ones stay: 1 and then 4 gives 5.
    m_i_flags |= mask;
    if (m_ref_space.isvalid())
        m_ref_space->addFlaggedAgent(this);
}

bool ZRV_PHY_Agent::addContactPartner(ZRV_PHY_Agent* agent)
{
    // Each partner is kept once; false means it was already there, and the space is not told
    // again.
    for (const nRef<ZRV_PHY_Agent>& partner : m_arr_contacts)
        if (partner == agent)
            return false;
    m_arr_contacts.Append(nRef<ZRV_PHY_Agent>(agent));
    if (m_ref_space.isvalid())
        m_ref_space->addFlaggedAgent(this);
    return true;
}

void ZRV_PHY_Agent::recordContact(ZRV_PHY_Agent* other)
{
    // Only agents with this flag collect partners, so of two that touch, one may record the
    // contact and the other not.
    if (testFlags(RECORD_CONTACTS))
        addContactPartner(other);
}

// ---- stepping ----

void ZRV_PHY_Agent::applyDamping(dBodyID body)
{
    // The pose before the step is stored ahead of the damping test, so undamped bodies have it
    // too.
    m_v_last_position = n_odeToVector3(dBodyGetPosition(body));
    m_q_last_rotation = n_odeToQuaternion(dBodyGetQuaternion(body));
    if (m_f_damping == 0.0f)
        return;
    // The sign of the factor decides the direction: at velocity (4, 0, 0) a factor of -0.5 gives
    // the force (-2, 0, 0), which brakes.
    const vector3 force = n_odeToVector3(dBodyGetLinearVel(body)) * m_f_damping;
    const vector3 torque = n_odeToVector3(dBodyGetAngularVel(body)) * m_f_damping;
    dBodyAddForce(body, force.x, force.y, force.z);
    dBodyAddTorque(body, torque.x, torque.y, torque.z);
}

bool ZRV_PHY_Agent::validatePose(ZRV_PHY_Space* space, vector3& position, quaternion& rotation)
{
    // m_v_position still holds the pose before the move. This method changes only the arguments,
    // and leaves them alone when it returns false.
    const vector3 old_position = m_v_position;
    const vector3 path = position - old_position;
    vector3 hit_position, normal;
    ZRV_GO_GameObject* hit = ZRV_PHY_Server::getInstance()->getLineCollision(
        space, line3(old_position, position), hit_position, &normal, ZRV_PHY_Server::INCLUDE_TRANSPARENT);
    // The line starts inside the object, so a hit on itself doesn't count.
    if (!hit || hit == getGameObject())
        return false;
    auto* hit_agent = static_cast<ZRV_PHY_Agent*>(hit->getPhysicalAgent());
    if (!hit_agent || !hit_agent->isSolid())
        return false;
    // The share of the path up to the hit, less one hundredth to stay in front of it: a hit 4
    // along a path of 10 gives 0.39, so the object stops at 3.9. The rotation is cut back by the
    // same share.
    const float f = (hit_position - old_position).len() / path.len() - 0.01f;
    position = old_position + path * f;
    rotation = slerp(m_q_rotation, rotation, f);
    // keep half of the sliding, reflect a twentieth of the impact
    const vector3 velocity = getLinearVelocity();
    // The part of the velocity along the normal: (4, -10, 0) against (0, 1, 0) gives (0, -10, 0),
    // and the new velocity is (2, 0.5, 0).
    const vector3 impact = normal * velocity.dot(normal);
    setLinearVelocity((velocity - impact) * 0.5f - impact * 0.05f);
    setFlags(COLLIDED);
    hit_agent->setFlags(COLLIDED);
    // Flags and contacts go to both sides, as either agent may be the one that is asked later.
    recordContact(hit_agent);
    hit_agent->recordContact(this);
    return true;
}
