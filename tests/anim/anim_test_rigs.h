#ifndef ANIM_TEST_RIGS_H
#define ANIM_TEST_RIGS_H
// Small skeletons shared by the animation tests.
#include "anim/ncharskeleton.h"

// Upper arm at the origin, forearm 1 along x; the forearm turned 90 degrees about z.
inline nCharSkeleton BentArm()
{
    nCharSkeleton skeleton;
    skeleton.BeginJoints(2);
    skeleton.SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1));
    skeleton.SetJoint(1, 0, vector3(1, 0, 0), quaternion(), vector3(1, 1, 1));
    skeleton.GetJointAt(1).SetTranslate(vector3(1, 0, 0));
    quaternion bend;
    bend.set_rotate_z(N_HALF_PI);
    skeleton.GetJointAt(1).SetRotate(bend);
    skeleton.Evaluate();
    return skeleton;
}

#endif
