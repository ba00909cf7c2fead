#ifndef N_CHARJOINT_H
#define N_CHARJOINT_H
// One joint of a character skeleton. Matrices are for row vectors
// (p x M): local = scale x rotation x translation, world = local x parent
// world. "World" is the skeleton's model space; no object transform enters.
#include "math/matrix44.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class nCharJoint
{
public:
    nCharJoint() = default;

    // -1 for a root joint.
    void SetParentJointIndex(int index) { parentJointIndex = index; }
    int GetParentJointIndex() const { return parentJointIndex; }
    // The parent must be evaluated before this joint.
    void SetParentJoint(nCharJoint* parent) { parentJoint = parent; }
    nCharJoint* GetParentJoint() const { return parentJoint; }

    // The bind pose; its model-space matrix builds on the parent's pose,
    // so the parent joint must be set up first.
    void SetPose(const vector3& translate, const quaternion& rotate, const vector3& scale);
    const vector3& GetPoseTranslate() const { return poseTranslate; }
    const quaternion& GetPoseRotate() const { return poseRotate; }
    const vector3& GetPoseScale() const { return poseScale; }
    // Model-space bind pose and its inverse.
    const matrix44& GetPoseMatrix() const { return poseMatrix; }
    const matrix44& GetInvPoseMatrix() const { return invPoseMatrix; }

    // Current local values; each setter marks the joint changed.
    void SetTranslate(const vector3& t) { translate = t; changed = true; }
    void SetRotate(const quaternion& q) { rotate = q; changed = true; }
    void SetScale(const vector3& s) { scale = s; changed = true; }
    const vector3& GetTranslate() const { return translate; }
    const quaternion& GetRotate() const { return rotate; }
    const vector3& GetScale() const { return scale; }
    bool IsChanged() const { return changed; }

    // Rebuilds the local matrix when changed, then world and skin matrices.
    void Evaluate();
    const matrix44& GetLocalMatrix() const { return localMatrix; }
    // Model space.
    const matrix44& GetMatrix() const { return worldMatrix; }
    // Inverse pose x world: takes a bind-pose vertex to its posed place.
    const matrix44& GetSkinMatrix44() const { return skinMatrix44; }
    // Rotation and scale part of the skin matrix, for normals.
    const matrix33& GetSkinMatrix33() const { return skinMatrix33; }

private:
    static matrix44 LocalMatrix(const vector3& t, const quaternion& q, const vector3& s);

    vector3 poseTranslate;
    quaternion poseRotate;
    vector3 poseScale{1.0f, 1.0f, 1.0f};
    vector3 translate;
    quaternion rotate;
    vector3 scale{1.0f, 1.0f, 1.0f};

    matrix44 poseMatrix;
    matrix44 invPoseMatrix;
    matrix44 localMatrix;
    matrix44 worldMatrix;
    matrix44 skinMatrix44;
    matrix33 skinMatrix33;

    int parentJointIndex = -1;
    nCharJoint* parentJoint = nullptr;
    bool changed = true;
};

#endif
