#ifndef N_IKBONE_H
#define N_IKBONE_H
// A bone of an IK skeleton: from the joint where it starts to the joint
// where it ends, pointing along its own x axis. Its local rotation is
// relative to the global rotation of its parent bone while that one is
// enabled, otherwise it is global. Angles are Euler angles in radians of
// the local rotation (see GetEulerAngles).
#include "anim/ncharjoint.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include <cstdint>
#include <vector>

class nIKBone
{
public:
    enum Flags : uint8_t
    {
        ENABLED = 1,
        LIMITED = 2,
        FIXED_X = 4,
        FIXED_Y = 8,
        FIXED_Z = 16,
    };

    // Both joints are required; the bone appends itself to its parent's children.
    nIKBone(nCharJoint* ptr_joint_parent, nCharJoint* ptr_joint_child, nIKBone* parent_bone);

    // The rotation that turns unit vector a onto unit vector b; opposite
    // vectors turn about an axis perpendicular to a.
    static quaternion arc(const vector3& a, const vector3& b);
    // Euler angles (x, y, z) of a rotation; rot_y(y) * rot_z(z) * rot_x(x)
    // gives the rotation back.
    static vector3 getEulerAngles(const quaternion& q);
    static quaternion fromEulerAngles(const vector3& angles);
    // World position and rotation of a joint: the translation row and the
    // rotation of its world matrix.
    static vector3 jointPosition(const nCharJoint* joint);
    static quaternion jointRotation(const nCharJoint* joint);

    // Global position, length and rotations from the joints.
    void updateFromJoints();
    void updateFromJointsRecursive();
    // Global rotation and position from the parent bone's end, or from the
    // start joint when the parent bone is missing or disabled.
    void updateGlobal();
    void updateGlobalRecursive();
    // Turns the start joint by the bone's turn since updateFromJoints and
    // marks it changed; evaluates nothing.
    void writeToJoint();
    // The enabled ancestors first, then this bone.
    void writeToJointsFromRoot();
    // Clamps the Euler angles of the local rotation into the limits.
    void applyLimits();
    // Pins each fixed axis at its current angle.
    void fixAxes();

    nCharJoint* getStartJoint() const { return m_ptr_joint_parent; }
    nCharJoint* getEndJoint() const { return m_ptr_joint_child; }
    nIKBone* getParent() const { return m_ptr_parent; }
    // The parent bone when it exists and is enabled, else null.
    nIKBone* getEnabledParent() const;
    const std::vector<nIKBone*>& getChildren() const { return m_arr_children; }

    const quaternion& getLocalRotation() const { return m_q_local; }
    void setLocalRotation(const quaternion& q) { m_q_local = q; }
    const quaternion& getGlobalRotation() const { return m_q_global; }
    const vector3& getGlobalPosition() const { return m_v_global_position; }
    const vector3& getLengthVector() const { return m_v_length; }
    // The world position of the bone's end: its start plus its turned length.
    vector3 getEndPosition() const { return m_v_global_position + m_q_global.rotate(m_v_length); }

    uint8_t getFlags() const { return m_u_flags; }
    void setFlags(uint8_t flags) { m_u_flags = flags; }
    void setFlag(Flags flag, bool on);
    bool isEnabled() const { return m_u_flags & ENABLED; }
    bool isLimited() const { return m_u_flags & LIMITED; }
    bool hasFixedAxis() const { return m_u_flags & (FIXED_X | FIXED_Y | FIXED_Z); }
    void setLimits(const vector3& minimum, const vector3& maximum);
    void getLimits(vector3& minimum, vector3& maximum) const;

private:
    // The turn in world space since the rotations were read from the joints.
    quaternion globalTurn() const { return m_q_global * m_q_initial_global_inverse; }

    nCharJoint* m_ptr_joint_parent;
    nCharJoint* m_ptr_joint_child;
    nIKBone* m_ptr_parent;
    std::vector<nIKBone*> m_arr_children;
    quaternion m_q_local;
    quaternion m_q_global;
    quaternion m_q_initial_global_inverse;
    vector3 m_v_global_position;
    vector3 m_v_length;
    vector3 m_v_min_angles;
    vector3 m_v_max_angles;
    uint8_t m_u_flags = 0;
};

#endif
