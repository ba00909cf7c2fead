/*
 * Gives a fixed pose instead of a moving animation. For each curve run, Sample copies the joints
 * of an IK skeleton if one is set and valid, and otherwise the stored pose keys. Both sources use
 * the same layout of three vectors per bone.
 */
#include "animmixer/nposeanimtimeline.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

nPoseAnimTimeline::nPoseAnimTimeline()
{
    SetLoop(true, 0);
    SetDuration(0.05f);
}

void nPoseAnimTimeline::SetIKSkeleton(const char* path)
{
    n_assert2(path && *path, "IKSkeleton");
    // A relative path is taken from the timeline itself: "skel" on a timeline at "/a/b" becomes
    // "/a/b/skel".
    if (path[0] == '/')
        IKSkeleton.set(path);
    else
        IKSkeleton.set((GetFullName() + "/" + path).Get());
}

void nPoseAnimTimeline::Sample(vector4* poseBuffer)
{
    nAnimTimeline::Sample(poseBuffer);
    const bool haveSkeleton = IKSkeleton.isvalid();
    for (const CurveRun& run : GetCurveRuns()) {
        if (haveSkeleton)
            SampleSkeleton(IKSkeleton.get(), run, poseBuffer);
        else
            SampleKeys(run, poseBuffer);
    }
}

void nPoseAnimTimeline::SampleSkeleton(nIKSkeleton* skeleton, const CurveRun& clip, vector4* poseBuffer) const
{
    // Runs count curves while the skeleton counts joints. A run of 9 curves from curve 6 ends at
    // 15, so it needs 5 joints and fills bones 2 to 4.
    n_assert((int)skeleton->getJointsNumber() * 3 >= (clip.firstCurveIndex + clip.numCurves));
    const int firstBone = clip.firstCurveIndex / 3;
    for (int b = firstBone; b < firstBone + clip.numCurves / 3; b++) {
        const nCharJoint* joint = skeleton->getJoint(b);
        n_assert2(joint, "the IK skeleton's joints are set up");
        const vector3& t = joint->GetTranslate();
        const quaternion& q = joint->GetRotate();
        const vector3& s = joint->GetScale();
        // Bone b owns slots 3b to 3b + 2, in the order translation, rotation, scale; bone 2 fills
        // slots 6, 7 and 8.
        poseBuffer[3 * b] = vector4(t, 1.0f);
        poseBuffer[3 * b + 1] = vector4(q.x, q.y, q.z, q.w);
        poseBuffer[3 * b + 2] = vector4(s, 1.0f);
    }
}

void nPoseAnimTimeline::SampleKeys(const CurveRun& clip, vector4* poseBuffer) const
{
    n_assert((int)numPoseKeys * 3 >= (clip.firstCurveIndex + clip.numCurves));
    for (int i = clip.firstCurveIndex; i < clip.firstCurveIndex + clip.numCurves; i++)
        poseBuffer[i] = poseKeys[i];
}

void nPoseAnimTimeline::CopyTo(nAnimTimeline* destination) const
{
    nAnimTimeline::CopyTo(destination);
    // A destination of another timeline class has no pose keys, and the cast below would be
    // invalid for it. It gets just what the base class copies.
    if (!destination->IsA("nposeanimtimeline"))
        return;
    nPoseAnimTimeline* to = static_cast<nPoseAnimTimeline*>(destination);
    to->numPoseKeys = numPoseKeys;
    to->poseKeys = poseKeys;
}
