/*
 * Blends the poses of several timelines, weighted per joint, into one character skeleton.
 * Timelines and the IK skeleton are kept as paths below the mixer and resolved when used, so an
 * entry may have no object behind it. AddTime moves the timelines' clocks; Process then sums the
 * weights, blends the timelines one after another and evaluates the joints. The scratch arrays are
 * shared by all mixers and hold data for a single Process call, so two calls must not overlap.
 * BeginJoints comes before SetJoint and before the IK skeleton is fetched.
 */
#include "animmixer/nanimmixer.h"
#include "animmixer/nmemoryanimtimeline.h"
#include "animmixer/nposeanimtimeline.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "kernel/nvariableserver.h"
#include <algorithm>
#include <cstring>

namespace {

// The blend's scratch, shared by every mixer.
float s_weight_sum[nAnimMixer::MaxJoints];
// Sum of the shares already blended into a joint; Blend needs it to weigh the next rotation.
float s_accumulated[nAnimMixer::MaxJoints];
// True until a timeline contributes to the joint in the current Process call.
bool s_untouched[nAnimMixer::MaxJoints];
// Three vectors per bone: translation, rotation, scale. Bone i starts at 3 * i, so bone 2 uses
// entries 6 to 8.
vector4 s_pose_buffer[3 * nAnimMixer::MaxJoints];

}  // namespace

nAnimMixer::nAnimMixer() :
    entries(0, 8)
{
}

// Replaces all joints. The names are filled with invalid handles so that SetJoint can write by
// index, in whatever order the joints arrive.
void nAnimMixer::BeginJoints(int num)
{
    n_assert(num > 0);
    // The scratch arrays have MaxJoints entries, and a larger skeleton would run past them. The
    // mixer and the count are printed first because the error text names neither.
    if (num > MaxJoints) {
        n_printf("nAnimMixer '%s': %d joints\n", GetFullName().Get(), num);
        n_error("Animation mixer supports at most 100 joints!");
    }
    skeleton.BeginJoints(num);
    jointNames.Clear();
    for (int i = 0; i < num; i++)
        jointNames.Append(nVariable::InvalidHandle);
    // an IK skeleton set up over the old joints must take the new ones
    ikRebuild = true;
}

void nAnimMixer::SetJoint(int index, int parentIndex, const vector3& translate, const quaternion& rotate,
                          const vector3& scale, const char* name)
{
    if (index < 0 || index >= GetNumJoints() || parentIndex < -1 || parentIndex >= index)
        n_printf("nAnimMixer '%s': joint %d ('%s') with parent %d does not fit its %d joints\n",
                 GetFullName().Get(), index, name, parentIndex, GetNumJoints());
    skeleton.SetJoint(index, parentIndex, translate, rotate, scale);
    jointNames[index] = nVariableServer::Instance()->GetVariableHandleByName(name);
}

void nAnimMixer::GetJoint(int index, int& parentIndex, vector3& translate, quaternion& rotate, vector3& scale,
                          nVariable::Handle& name) const
{
    const nCharJoint& joint = skeleton.GetJointAt(index);
    parentIndex = joint.GetParentJointIndex();
    translate = joint.GetPoseTranslate();
    rotate = joint.GetPoseRotate();
    scale = joint.GetPoseScale();
    name = jointNames[index];
}

// Compares handles, not text, and turns a failed search into InvalidJoint.
int nAnimMixer::GetJointIndexByName(nVariable::Handle name) const
{
    const int index = jointNames.FindIndex(name);
    return index < 0 ? InvalidJoint : index;
}

// Makes a name relative to the mixer: "walk" under "/chars/mixer" becomes "/chars/mixer/walk".
// Entries are stored and looked up in this form.
nString nAnimMixer::EntryPath(const char* name) const
{
    return GetFullName() + "/" + name;
}

// Stores the path without looking the timeline up. Duplicates are not filtered: a timeline added
// twice is advanced twice by AddTime.
void nAnimMixer::AddTimeline(const char* animTimeline)
{
    n_assert(animTimeline);
    Entry& entry = entries.Append(Entry());
    entry.timeline.set(EntryPath(animTimeline).Get());
}

// Takes out the first entry with this path and leaves the timeline object alone; an unknown name
// changes nothing.
void nAnimMixer::RemTimeline(const char* animTimeline)
{
    n_assert(animTimeline);
    const nString path = EntryPath(animTimeline);
    for (int i = 0; i < entries.Size(); i++)
        if (path == entries[i].timeline.getname()) {
            entries.Erase(i);
            return;
        }
}

// Works on an entry that already exists, so it must follow AddTimeline. An unknown timeline is
// ignored.
void nAnimMixer::SetTimeVariable(const char* timeline, const char* variable)
{
    const nString path = EntryPath(timeline);
    for (Entry& entry : entries)
        if (path == entry.timeline.getname()) {
            entry.timeVariable = nVariableServer::Instance()->GetVariableHandleByName(variable);
            return;
        }
}

// Null when the path does not resolve at the moment, so callers must test the result.
nAnimTimeline* nAnimMixer::GetTimelineAt(int i)
{
    nAutoRef<nAnimTimeline>& ref = entries[i].timeline;
    return ref.isvalid() ? ref.get() : nullptr;
}

void nAnimMixer::AddTime(float step)
{
    for (int i = 0; i < entries.Size(); i++)
        if (nAnimTimeline* timeline = GetTimelineAt(i))
            timeline->AddTime(step);
}

// Blends at the timelines' current clocks and does not advance them. Weights are summed in a pass
// of their own because Blend needs the full total of a joint before it can work out the first
// share.
void nAnimMixer::Process()
{
    const int numJoints = GetNumJoints();
    for (int i = 0; i < numJoints; i++) {
        s_weight_sum[i] = 0.0f;
        s_accumulated[i] = 0.0f;
        s_untouched[i] = true;
    }
    SumWeights();
    for (int i = 0; i < entries.Size(); i++) {
        nAnimTimeline* timeline = GetTimelineAt(i);
        if (timeline && timeline->IsPlaying() && timeline->HasPose())
            Blend(timeline);
    }
    Finish();
}

// Bones at or beyond the joint count have no joint to drive: they are left out.
void nAnimMixer::SumWeights()
{
    for (int e = 0; e < entries.Size(); e++) {
        nAnimTimeline* timeline = GetTimelineAt(e);
        if (!timeline || !timeline->IsPlaying() || !timeline->HasPose())
            continue;
        const int bones = std::min(timeline->GetNumBones(), GetNumJoints());
        // A disabled bone adds no weight, so the other timelines share that joint fully among
        // themselves.
        for (int i = 0; i < bones; i++)
            if (timeline->IsBoneEnabled(i))
                s_weight_sum[i] += timeline->GetCurBlendWeight();
    }
}

// Translations and scales become sums weighted to 1 per joint; the rotation
// is a running average, each timeline taking its share of the sum so far.
void nAnimMixer::Blend(nAnimTimeline* timeline)
{
    // The next timeline overwrites the buffer, so this pose must be used up before the method
    // returns.
    timeline->Sample(s_pose_buffer);
    const int bones = std::min(timeline->GetNumBones(), GetNumJoints());
    for (int i = 0; i < bones; i++) {
        // A total of zero would divide by zero below. The joint stays untouched and Finish handles
        // it like one without animation.
        if (!timeline->IsBoneEnabled(i) || s_weight_sum[i] == 0.0f)
            continue;
        // Weights of 1 and 3 on the same joint give a total of 4 and shares of 0.25 and 0.75.
        const float w = timeline->GetCurBlendWeight() / s_weight_sum[i];
        if (w == 0.0f)
            continue;
        const vector3 t = s_pose_buffer[3 * i].xyz();
        const vector4& r = s_pose_buffer[3 * i + 1];
        const quaternion q(r.x, r.y, r.z, r.w);
        const vector3 s = s_pose_buffer[3 * i + 2].xyz();
        nCharJoint& joint = skeleton.GetJointAt(i);
        // The first contribution overwrites what the previous frame left in the joint. The
        // rotation goes in whole, since slerp needs a full rotation to start from.
        if (s_untouched[i]) {
            joint.SetTranslate(t * w);
            joint.SetRotate(q);
            joint.SetScale(s * w);
            s_untouched[i] = false;
        } else {
            // With shares 0.25, 0.25 and 0.5 the second timeline gets a factor of 0.25 / 0.5 = 0.5
            // and the third 0.5 / 1.0 = 0.5. s_accumulated must therefore grow after this step,
            // not before.
            joint.SetRotate(slerp(joint.GetRotate(), q, w / (s_accumulated[i] + w)));
            joint.SetTranslate(joint.GetTranslate() + t * w);
            joint.SetScale(joint.GetScale() + s * w);
        }
        s_accumulated[i] += w;
    }
}

// Evaluates in rising index order, which reaches a parent before its children as long as parents
// have the lower index.
void nAnimMixer::Finish()
{
    const int numJoints = GetNumJoints();
    for (int i = 0; i < numJoints; i++) {
        nCharJoint& joint = skeleton.GetJointAt(i);
        if (!s_untouched[i]) {
            joint.Evaluate();
        } else if (!animatedJointsOnly) {
            // No timeline drove this joint, so it returns to its setup pose. With
            // animatedJointsOnly set it is neither reset nor evaluated here and keeps what others
            // wrote to it.
            joint.SetTranslate(joint.GetPoseTranslate());
            joint.SetRotate(joint.GetPoseRotate());
            joint.SetScale(joint.GetPoseScale());
            joint.Evaluate();
        }
    }
}

// Copies the setup pose and the joint names, then the timelines and the IK skeleton. BeginJoints
// has to run first, as it makes the room the loop writes into.
nAnimMixer* nAnimMixer::CloneMixer(const char* path)
{
    nAnimMixer* clone = static_cast<nAnimMixer*>(nKernelServer::Instance()->NewNoFail("nanimmixer", path));
    // Makes the clone the current object until the method returns; the two helpers create their
    // objects by bare name and rely on it to place them under the clone.
    nCwdGuard guard(clone);
    clone->BeginJoints(GetNumJoints());
    for (int i = 0; i < GetNumJoints(); i++) {
        const nCharJoint& joint = skeleton.GetJointAt(i);
        clone->skeleton.SetJoint(i, joint.GetParentJointIndex(), joint.GetPoseTranslate(), joint.GetPoseRotate(),
                                 joint.GetPoseScale());
        clone->jointNames[i] = jointNames[i];
    }
    CloneTimelines(clone);
    CloneIKSkeleton(clone);
    return clone;
}

// Pose and memory timelines only, in child order; the clone's current object is the clone.
void nAnimMixer::CloneTimelines(nAnimMixer* clone)
{
    nKernelServer* ks = nKernelServer::Instance();
    // Walks the child objects rather than the entries, so a child that was never added as a
    // timeline is added in the clone.
    for (nRoot* child = GetHead(); child; child = child->GetSucc()) {
        const char* proper = child->GetClass()->GetProperName();
        // Objects are created by module name, which differs from the class's proper name. Other
        // children give null and are skipped, which also keeps the casts below valid.
        const char* module = std::strcmp(proper, "nMemoryAnimTimeline") == 0 ? "nmemoryanimtimeline"
                             : std::strcmp(proper, "nPoseAnimTimeline") == 0  ? "nposeanimtimeline"
                                                                               : nullptr;
        if (!module)
            continue;
        nAnimTimeline* copy = static_cast<nAnimTimeline*>(ks->NewNoFail(module, child->GetName()));
        static_cast<nAnimTimeline*>(child)->CopyTo(copy);
        clone->AddTimeline(child->GetName());
    }
}

// The new skeleton must exist under the clone before it is attached and fetched. Fetching it
// builds its joints over the clone's own, and the configuration is copied onto that.
void nAnimMixer::CloneIKSkeleton(nAnimMixer* clone)
{
    nIKSkeleton* source = GetIKSkeleton();
    if (!source)
        return;
    nKernelServer::Instance()->NewNoFail("nikskeleton", source->GetName());
    clone->AttachIKSkeleton(source->GetName());
    source->copyConfiguration(clone->GetIKSkeleton());
}

// Notes the path and leaves the joint setup to the next GetIKSkeleton call.
void nAnimMixer::AttachIKSkeleton(const char* ikSkeletonPath)
{
    n_assert(ikSkeletonPath);
    ikSkeleton.set(EntryPath(ikSkeletonPath).Get());
    ikRebuild = true;
}

// Hands the IK skeleton pointers to this mixer's joints on the first fetch after an attach or a
// BeginJoints. Later fetches return it as it is. Null means that no skeleton resolves.
nIKSkeleton* nAnimMixer::GetIKSkeleton()
{
    if (!ikSkeleton.isvalid())
        return nullptr;
    n_assert2(GetNumJoints() > 0, "Anim mixer must be configurated before IK skeleton is retrieved for the first time.");
    nIKSkeleton* ik = ikSkeleton.get();
    if (ikRebuild) {
        ik->beginJoints(GetNumJoints(), false);
        for (int i = 0; i < GetNumJoints(); i++)
            ik->addJointExt(i, &skeleton.GetJointAt(i));
        ik->endJoints();
        ikRebuild = false;
    }
    return ik;
}

// Binds to child timelines that have events at the time of the call. One that is created or gets
// its first events later needs another call.
void nAnimMixer::bindEvents(nReferenced* receiver, nSignalReceiver fn)
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nanimtimeline") && static_cast<nAnimTimeline*>(child)->GetNumEvents() > 0)
            child->BindSignal(nAnimTimeline::EventSignal, receiver, fn);
}
