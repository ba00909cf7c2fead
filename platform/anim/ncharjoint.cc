/*
 * Computes a joint's bind pose once in SetPose and its current matrices in Evaluate. Both multiply
 * by the parent's matrix as it stands at that moment, so the parent has to go first in either
 * step.
 */
#include "anim/ncharjoint.h"
#include "kernel/nlog.h"

matrix44 nCharJoint::LocalMatrix(const vector3& t, const quaternion& q, const vector3& s)
{
    matrix44 m;
    m.scale(s);
    m *= matrix44(q);
    m.translate(t);
    return m;
}

void nCharJoint::SetPose(const vector3& t, const quaternion& q, const vector3& s)
{
    poseTranslate = t;
    poseRotate = q;
    poseScale = s;
    poseMatrix = LocalMatrix(t, q, s);
    if (parentJoint)
        poseMatrix *= parentJoint->poseMatrix;
    invPoseMatrix = poseMatrix;
    if (!invPoseMatrix.invert()) {
        // A zero pose scale has no inverse; skinning with identity keeps the mesh drawable.
        n_printf("nCharJoint::SetPose(): singular pose matrix (zero scale?), using identity\n");
        invPoseMatrix.ident();
    }
}

void nCharJoint::Evaluate()
{
    if (changed) {
        localMatrix = LocalMatrix(translate, rotate, scale);
        changed = false;
    }
    // Rebuilt even when this joint is unchanged, because the parent may have moved.
    worldMatrix = parentJoint ? localMatrix * parentJoint->worldMatrix : localMatrix;
    // While the joint stands in its bind pose, world equals the pose matrix and this product is
    // the identity, so vertices stay where they are.
    skinMatrix44 = invPoseMatrix * worldMatrix;
    skinMatrix33 = skinMatrix44.get_matrix33();
}
