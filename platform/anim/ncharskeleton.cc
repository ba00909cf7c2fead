/*
 * Keeps the joints in one array, with parents linked both by index and by pointer. The index
 * survives a copy while the pointer does not, so copying ends by rebuilding the pointers from the
 * indices. After BeginJoints, joints are set in index order, parents first.
 */
#include "anim/ncharskeleton.h"

nCharSkeleton::nCharSkeleton(const nCharSkeleton& other) : joints(other.joints)
{
    RebindParents();
}

nCharSkeleton& nCharSkeleton::operator=(const nCharSkeleton& other)
{
    if (this != &other) {
        // The copied joints still point at parents in the other skeleton until the next call.
        joints = other.joints;
        RebindParents();
    }
    return *this;
}

void nCharSkeleton::RebindParents()
{
    for (nCharJoint& joint : joints) {
        const int parent = joint.GetParentJointIndex();
        joint.SetParentJoint(parent >= 0 ? &joints[parent] : nullptr);
    }
}

void nCharSkeleton::BeginJoints(int num)
{
    n_assert(num > 0);
    joints.Clear();
    joints.SetFixedSize(num);
}

void nCharSkeleton::SetJoint(int index, int parentIndex, const vector3& poseTranslate,
                             const quaternion& poseRotate, const vector3& poseScale)
{
    nCharJoint& joint = joints[index];
    joint = nCharJoint();
    if (parentIndex != -1) {
        n_assert2(parentIndex < index, "a joint's parent must have a lower index");
        joint.SetParentJoint(&joints[parentIndex]);
        joint.SetParentJointIndex(parentIndex);
    }
    // This comes last because SetPose reads the parent's pose matrix through the pointer set
    // above.
    joint.SetPose(poseTranslate, poseRotate, poseScale);
}

void nCharSkeleton::Evaluate()
{
    for (nCharJoint& joint : joints)
        joint.Evaluate();
}
