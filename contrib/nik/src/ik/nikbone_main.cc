/*
 * Turns pairs of character joints into bones that can be rotated, and turns the result back into
 * joint rotations. updateFromJoints reads position, length and rotation from the joint matrices; a
 * solver then changes the local rotation, updateGlobal derives the world values from it, and
 * writeToJoint sets the start joint. A disabled parent counts as no parent throughout, so its
 * child works in world space from its own start joint. Since a bone's values build on those of its
 * enabled parent, parents have to be handled before their children in each pass.
 */
#include "ik/nikbone.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cmath>

nIKBone::nIKBone(nCharJoint* ptr_joint_parent, nCharJoint* ptr_joint_child, nIKBone* parent_bone) :
    m_ptr_joint_parent(ptr_joint_parent),
    m_ptr_joint_child(ptr_joint_child),
    m_ptr_parent(parent_bone)
{
    n_assert(ptr_joint_parent);
    n_assert(ptr_joint_child);
    // The parent keeps a raw pointer to this bone, so the bone must stay at its address for as
    // long as the parent is walked.
    if (m_ptr_parent)
        m_ptr_parent->m_arr_children.push_back(this);
}

// The shortest rotation that takes a to b, both of unit length. The cross product with 1 + cosine
// as w only needs normalising: a = (1, 0, 0) and b = (0, 1, 0) give (0, 0, 1, 1), a quarter turn
// about z.
quaternion nIKBone::arc(const vector3& a, const vector3& b)
{
    vector3 axis = cross(a, b);
    const float w = 1.0f + a.dot(b);
    if (w <= 1e-7f) {
        // opposite directions: any axis perpendicular to a does
        axis = a.x * a.x < a.z * a.z ? vector3(0.0f, a.z, -a.y) : vector3(a.y, -a.x, 0.0f);
    }
    return quaternion(axis.x, axis.y, axis.z, w).normalized();
}

vector3 nIKBone::getEulerAngles(const quaternion& q)
{
    // t is half the sine of the z angle. Past 0.499, at about 86 degrees, the x and y turns can no
    // longer be told apart, so x is set to 0 and y takes the whole turn.
    const float t = q.x * q.y + q.z * q.w;
    if (t > 0.499f)
        return vector3(0.0f, 2.0f * std::atan2(q.x, q.w), N_HALF_PI);
    if (t < -0.499f)
        return vector3(0.0f, -2.0f * std::atan2(q.x, q.w), -N_HALF_PI);
    return vector3(std::atan2(2.0f * q.x * q.w - 2.0f * q.y * q.z, 1.0f - 2.0f * q.x * q.x - 2.0f * q.z * q.z),
                   std::atan2(2.0f * q.y * q.w - 2.0f * q.x * q.z, 1.0f - 2.0f * q.y * q.y - 2.0f * q.z * q.z),
                   std::asin(2.0f * t));
}

// The inverse of getEulerAngles: y, then z, then x from the outside in.
quaternion nIKBone::fromEulerAngles(const vector3& angles)
{
    quaternion rx, ry, rz;
    rx.set_rotate_x(angles.x);
    ry.set_rotate_y(angles.y);
    rz.set_rotate_z(angles.z);
    return ry * rz * rx;
}

vector3 nIKBone::jointPosition(const nCharJoint* joint)
{
    return joint->GetMatrix().pos_component();
}

quaternion nIKBone::jointRotation(const nCharJoint* joint)
{
    return joint->GetMatrix().get_quaternion();
}

nIKBone* nIKBone::getEnabledParent() const
{
    return m_ptr_parent && m_ptr_parent->isEnabled() ? m_ptr_parent : nullptr;
}

void nIKBone::setFlag(Flags flag, bool on)
{
    m_u_flags = on ? uint8_t(m_u_flags | flag) : uint8_t(m_u_flags & ~flag);
}

void nIKBone::setLimits(const vector3& minimum, const vector3& maximum)
{
    m_v_min_angles = minimum;
    m_v_max_angles = maximum;
}

void nIKBone::getLimits(vector3& minimum, vector3& maximum) const
{
    minimum = m_v_min_angles;
    maximum = m_v_max_angles;
}

void nIKBone::updateFromJoints()
{
    m_v_global_position = jointPosition(m_ptr_joint_parent);
    vector3 d = jointPosition(m_ptr_joint_child) - m_v_global_position;
    m_v_length = vector3(d.len(), 0.0f, 0.0f);
    d.norm();
    // A bone lies along its local x axis. Only the direction between the joints counts, so a twist
    // of the start joint about that axis does not show in the bone's rotation.
    m_q_global = arc(vector3(1.0f, 0.0f, 0.0f), d);
    const nIKBone* parent = getEnabledParent();
    m_q_local = parent ? parent->m_q_global.conjugated() * m_q_global : m_q_global;
    m_q_initial_global_inverse = m_q_global.conjugated();
}

void nIKBone::updateFromJointsRecursive()
{
    updateFromJoints();
    for (nIKBone* child : m_arr_children)
        child->updateFromJointsRecursive();
}

void nIKBone::updateGlobal()
{
    if (const nIKBone* parent = getEnabledParent()) {
        // m_q_local is relative to the enabled parent, or to the world without one, so the
        // parent's enabled flag must be the same here as when m_q_local was computed.
        m_q_global = parent->m_q_global * m_q_local;
        m_v_global_position = parent->getEndPosition();
    } else {
        m_q_global = m_q_local;
        m_v_global_position = jointPosition(m_ptr_joint_parent);
    }
}

void nIKBone::updateGlobalRecursive()
{
    updateGlobal();
    for (nIKBone* child : m_arr_children)
        child->updateGlobalRecursive();
}

// The start joint's world rotation turns with the bone. Its parent joint is
// the parent bone's start joint, which has turned with the parent bone when
// that one is enabled (it is written first), so the new local rotation is
// taken relative to that joint's new world rotation.
void nIKBone::writeToJoint()
{
    const quaternion world = globalTurn() * jointRotation(m_ptr_joint_parent);
    const nCharJoint* parent_joint = m_ptr_joint_parent->GetParentJoint();
    quaternion parent_world = parent_joint ? jointRotation(parent_joint) : quaternion();
    // This counts on the parent joint's matrix still being the one from before the write, so
    // joints are evaluated only after the bones have been written.
    if (const nIKBone* parent = getEnabledParent())
        parent_world = parent->globalTurn() * parent_world;
    m_ptr_joint_parent->SetRotate(parent_world.conjugated() * world);
}

void nIKBone::writeToJointsFromRoot()
{
    if (nIKBone* parent = getEnabledParent())
        parent->writeToJointsFromRoot();
    writeToJoint();
}

// Clamps each Euler angle of the local rotation: with limits -0.5 to 0.5, an angle of 0.8 becomes
// 0.5. The world rotation is left stale until the caller runs updateGlobal.
void nIKBone::applyLimits()
{
    vector3 angles = getEulerAngles(m_q_local);
    float* a[3] = {&angles.x, &angles.y, &angles.z};
    const float mins[3] = {m_v_min_angles.x, m_v_min_angles.y, m_v_min_angles.z};
    const float maxs[3] = {m_v_max_angles.x, m_v_max_angles.y, m_v_max_angles.z};
    for (int i = 0; i < 3; i++) {
        if (*a[i] > maxs[i])
            *a[i] = maxs[i];
        else if (*a[i] < mins[i])
            *a[i] = mins[i];
    }
    m_q_local = fromEulerAngles(angles);
}

// Freezes the flagged axes by making both limits the current angle: at y = 0.3 a later applyLimits
// brings y back to 0.3. m_q_local must be up to date first.
void nIKBone::fixAxes()
{
    const vector3 angles = getEulerAngles(m_q_local);
    if (m_u_flags & FIXED_X)
        m_v_min_angles.x = m_v_max_angles.x = angles.x;
    if (m_u_flags & FIXED_Y)
        m_v_min_angles.y = m_v_max_angles.y = angles.y;
    if (m_u_flags & FIXED_Z)
        m_v_min_angles.z = m_v_max_angles.z = angles.z;
}
