#ifndef N_CHARSKELETON_H
#define N_CHARSKELETON_H
// A tree of character joints in index order: a parent always has a lower
// index than its children, so evaluating in index order is enough.
#include "anim/ncharjoint.h"
#include "kernel/narray.h"

class nCharSkeleton
{
public:
    nCharSkeleton() = default;
    // Copies rebind the parent pointers to the copy's own joints.
    nCharSkeleton(const nCharSkeleton& other);
    nCharSkeleton& operator=(const nCharSkeleton& other);

    // num default joints: zero translation, identity rotation, unit scale, no parent.
    void BeginJoints(int num);
    // The joint becomes a new joint with that parent (-1 for none) and bind
    // pose; its current values are a default joint's. An index or parent
    // index outside the skeleton, or a parent not below the index, is fatal.
    void SetJoint(int index, int parentIndex, const vector3& poseTranslate,
                  const quaternion& poseRotate, const vector3& poseScale);
    int GetNumJoints() const { return joints.Size(); }
    nCharJoint& GetJointAt(int index) { return joints[index]; }
    const nCharJoint& GetJointAt(int index) const { return joints[index]; }

    // Evaluates every joint in index order.
    void Evaluate();

private:
    void RebindParents();

    nArray<nCharJoint> joints;
};

#endif
