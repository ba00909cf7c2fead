#ifndef N_POSEANIMTIMELINE_H
#define N_POSEANIMTIMELINE_H
// A timeline (module "nposeanimtimeline") whose pose is the current local
// translation, rotation and scale of the joints of an IK skeleton, so that
// a pose made by inverse kinematics blends in with its own weight and fades.
// It loops endlessly and ends only through Stop. Without a skeleton it
// plays the pose keys a copy gave it.
#include "animmixer/nanimtimeline.h"
#include "ik/nikskeleton.h"
#include "kernel/nautoref.h"

class nPoseAnimTimeline : public nAnimTimeline
{
public:
    nPoseAnimTimeline();

    // An absolute path, or one relative to this timeline.
    void SetIKSkeleton(const char* path);
    const char* GetIKSkeletonPath() const { return IKSkeleton.getname(); }
    int GetNumPoseKeys() const { return numPoseKeys; }
    const nArray<vector4>& GetPoseKeys() const { return poseKeys; }

    void Sample(vector4* poseBuffer) override;
    void CopyTo(nAnimTimeline* destination) const override;

protected:
    ~nPoseAnimTimeline() override = default;

private:
    void SampleSkeleton(nIKSkeleton* skeleton, const CurveRun& run, vector4* poseBuffer) const;
    void SampleKeys(const CurveRun& run, vector4* poseBuffer) const;

    int numPoseKeys = 0;
    nArray<vector4> poseKeys;
    nAutoRef<nIKSkeleton> IKSkeleton;
};

bool nposeanimtimeline_init(nClass* cl, nKernelServer* ks);

#endif
