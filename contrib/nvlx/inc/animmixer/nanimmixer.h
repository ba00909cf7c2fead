#ifndef N_ANIMMIXER_H
#define N_ANIMMIXER_H
// The skeleton of one animated object and the timelines that move it
// (module "nanimmixer"). The timelines are its children, listed in its
// entries; each frame AddTime advances them and Process blends the poses of
// the playing ones into the joints by weight and evaluates the joints.
// Optionally an IK skeleton child is laid over the same joints.
//
// A mixer holds at most MaxJoints joints, a timeline at most as many bones:
// the blend works in shared tables of that size, so two Process calls never
// overlap (main thread only).
#include "animmixer/nanimtimeline.h"
#include "anim/ncharskeleton.h"
#include "ik/nikskeleton.h"
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "kernel/nsignal.h"
#include "kernel/nvariable.h"

class nAnimMixer : public nRoot
{
public:
    static constexpr int MaxJoints = nAnimTimeline::MaxBones;
    // What GetJointIndexByName answers for a name no joint has.
    static constexpr int InvalidJoint = 65535;

    nAnimMixer();

    // n default joints; n must be positive and at most MaxJoints.
    void BeginJoints(int num);
    void SetJoint(int index, int parentIndex, const vector3& translate, const quaternion& rotate,
                  const vector3& scale, const char* name);
    int GetNumJoints() const { return skeleton.GetNumJoints(); }
    void GetJoint(int index, int& parentIndex, vector3& translate, quaternion& rotate, vector3& scale,
                  nVariable::Handle& name) const;
    int GetJointIndexByName(nVariable::Handle name) const;
    nCharSkeleton& GetCharSkeleton() { return skeleton; }
    const nCharSkeleton& GetCharSkeleton() const { return skeleton; }

    void AddTimeline(const char* animTimeline);
    void RemTimeline(const char* animTimeline);
    void SetTimeVariable(const char* timeline, const char* variable);
    int GetNumTimelines() const { return entries.Size(); }
    // The timeline of entry i, or null when none lives at its path.
    nAnimTimeline* GetTimelineAt(int i);

    void AddTime(float step);
    void Process();

    // A new mixer at the path with this one's joints, its pose and memory
    // timelines and its IK skeleton's configuration.
    nAnimMixer* CloneMixer(const char* path);
    void AttachIKSkeleton(const char* ikSkeletonPath);
    // The attached IK skeleton, set up over the joints on first use; null
    // when none is attached.
    nIKSkeleton* GetIKSkeleton();
    void SetAnimatedJointsOnly(bool b) { animatedJointsOnly = b; }
    bool GetAnimatedJointsOnly() const { return animatedJointsOnly; }

    // Binds the receiver to the "Event" signal of every timeline child that has events.
    void bindEvents(nReferenced* receiver, nSignalReceiver fn);

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nAnimMixer() override = default;

private:
    struct Entry
    {
        nAutoRef<nAnimTimeline> timeline;
        nVariable::Handle timeVariable = nVariable::InvalidHandle;
    };

    nString EntryPath(const char* name) const;
    // The playing timelines' weights summed per bone.
    void SumWeights();
    void Blend(nAnimTimeline* timeline);
    void Finish();
    void CloneTimelines(nAnimMixer* clone);
    void CloneIKSkeleton(nAnimMixer* clone);

    nCharSkeleton skeleton;
    nArray<nVariable::Handle> jointNames;
    nArray<Entry> entries;
    nAutoRef<nIKSkeleton> ikSkeleton;
    bool ikRebuild = true;
    bool animatedJointsOnly = false;
};

bool nanimmixer_init(nClass* cl, nKernelServer* ks);

#endif
