// The hero's per-hand timelines, its pose skeleton "ikskeleton_pre" made
// from the IK pose, and the masks of the hands' bones on its body tracks.
#include "ZRV_GO_Hero.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nposeanimtimeline.h"
#include "ik/nikskeleton.h"
#include "kernel/nkernelserver.h"

namespace {

// In the order of the hero's track numbers: idle is 0, the walks start at 1 and the runs at 9.
const char* const MOVEMENT_ANIMATIONS[] = {"idle",     "walk",      "walk_back", "walk_left", "walk_right", "walk_fl",
                                           "walk_fr",  "walk_bl",   "walk_br",   "run",       "run_back",   "run_left",
                                           "run_right", "run_fl",   "run_fr",    "run_bl",    "run_br"};
// Tracks above the body tracks that give up a hand's bones while it aims, among them H_PICK (23),
// H_HIT (33) and H_TALK (36).
const int HAND_BONE_TRACKS[] = {19, 20, 21, 22, 23, 24, 25, 26, 33, 36};
const int LAST_BODY_TRACK = 18;
const float POSE_FADE = 4.0f;
const int IK_ITERATIONS = 3;
const double IK_POSE_STEP = 0.01;

// Null for a track that is missing or has no timeline; the callers skip it, so an editor with
// fewer tracks still works.
nAnimTimeline* timelineOf(nAnimEditor* editor, int track)
{
    if (track >= editor->getTrackNumber())
        return nullptr;
    nAnimTrack* t = editor->getTrack(track);
    return t->hasTimeline() ? t->getTimeline() : nullptr;
}

}  // namespace

// Once per prototype mixer: every call after the first finds the copies.
void ZRV_GO_Hero::createMemoryTimeline(nAnimMixer* mixer, const char* source, const char* base, const char* hand)
{
    // The copy is named base, underscore, hand: base "reload" and hand "lu" give "reload_lu".
    const nString name = nString(base) + "_" + hand;
    nRoot* from = mixer->Find(source);
    // A missing source, or one that is not a timeline, is skipped without an error.
    if (mixer->Find(name.Get()) || !from || !from->IsA("nanimtimeline"))
        return;
    // The kernel creates a plainly named object in the current directory. Without the guard the
    // copy would land outside the mixer and the Find above would not see it next time.
    nCwdGuard guard(mixer);
    nRoot* copy = nKernelServer::Instance()->NewNoFail("nmemoryanimtimeline", name.Get());
    static_cast<nAnimTimeline*>(from)->CopyTo(static_cast<nAnimTimeline*>(copy));
    mixer->AddTimeline(name.Get());
}

void ZRV_GO_Hero::createHandTimelines(ZRV_PRM_Creator* creator)
{
    auto* params = static_cast<ZRV_PRM_Actor*>(creator->getInstancePrototype()->getActorParams());
    nAnimMixer* mixer = params ? params->getAnimMixer() : nullptr;
    // Without actor parameters or a mixer there is nothing to copy into.
    if (!mixer)
        return;
    for (const char* animation : MOVEMENT_ANIMATIONS)
        for (const char* hand : ZRV_ZorvanHand::NAMES)
            createMemoryTimeline(mixer, animation, animation, hand);
    // One two-handed reload feeds two hands, so source and base differ here: "reload_lu_rb"
    // becomes "reload_lu" and "reload_rb".
    createMemoryTimeline(mixer, "reload_lu_rb", "reload", "lu");
    createMemoryTimeline(mixer, "reload_lu_rb", "reload", "rb");
    createMemoryTimeline(mixer, "reload_lb_ru", "reload", "lb");
    createMemoryTimeline(mixer, "reload_lb_ru", "reload", "ru");
    for (const char* hand : ZRV_ZorvanHand::NAMES) {
        const nString name = nString("ikfading_") + hand;
        if (mixer->Find(name.Get()))
            continue;
        nCwdGuard guard(mixer);
        auto* pose = static_cast<nPoseAnimTimeline*>(nKernelServer::Instance()->NewNoFail("nposeanimtimeline", name.Get()));
        // Sized for all the mixer's joints, so a joint index can be used directly as a bone index.
        pose->BeginBones(mixer->GetNumJoints());
        pose->SetFadeIn(POSE_FADE);
        pose->SetFadeOut(POSE_FADE);
        mixer->AddTimeline(name.Get());
    }
}

nIKSkeleton* ZRV_GO_Hero::getIKSkeletonPre() const
{
    return m_ref_ik_skeleton_pre.get_unsafe();
}

// The mixer's joints take the IK pose; the pose skeleton is a copy of them
// with the mixer skeleton's bone configuration.
void ZRV_GO_Hero::setupIK(ZRV_PRM_Creator* creator)
{
    nAnimEditor* editor = getAnimEditor();
    // Any other track still playing would blend into the pose sampled below.
    editor->stopAllInstantly();
    nAnimTrack* ik_track = editor->getTrack(H_IK);
    ik_track->playInstantly();
    // The short step makes the mixer evaluate the IK track, so that the joints hold its pose when
    // the track is stopped again.
    editor->animate(IK_POSE_STEP);
    ik_track->stopInstantly();
    nIKSkeleton* skeleton = getIKSkeleton();
    n_assert2(skeleton, "ptr_ik_skeleton");
    // Has to follow the sampling above, as it works from the joints' current pose.
    skeleton->updateBonesAndFixAxes();

    {
        // Makes the hero the parent of the new skeleton; the block ends the guard before the rest
        // of the set-up.
        nCwdGuard guard(this);
        m_ref_ik_skeleton_pre = static_cast<nIKSkeleton*>(nKernelServer::Instance()->NewNoFail("nikskeleton", "ikskeleton_pre"));
    }
    n_assert2(m_ref_ik_skeleton_pre.isvalid(), "m_ref_ik_skeleton_pre.isvalid()");
    nIKSkeleton* pose = m_ref_ik_skeleton_pre.get();
    const nCharSkeleton& joints = getAnimMixer()->GetCharSkeleton();
    pose->beginJoints(joints.GetNumJoints(), true);
    for (int i = 0; i < joints.GetNumJoints(); i++) {
        const nCharJoint& joint = joints.GetJointAt(i);
        // Joints keep their index in the copy, so the parent indices stay valid.
        pose->setJoint(i, joint.GetParentJointIndex(), joint.GetTranslate(), joint.GetRotate(), joint.GetScale());
    }
    pose->endJoints();
    // Evaluates the copied tree from its root, joint 0, before the bones are configured and
    // updated from it.
    pose->getJointExt(0)->evaluateTree();
    skeleton->copyConfiguration(pose);
    pose->updateBonesAndFixAxes();
    skeleton->setIterationsNumber(IK_ITERATIONS);
    pose->setIterationsNumber(IK_ITERATIONS);

    // The hands come after both skeletons are complete, since their init is given this hero to
    // work with.
    for (int i = 0; i < ZRV_ZorvanHand::HANDS; i++)
        m_hands[i].init(this, i, creator);
    // Last, because the pose sampling above stopped every track.
    restoreTrackStates(workingParams(creator), false);
}

void ZRV_GO_Hero::enableAllHandBones()
{
    getAnimMixer()->SetAnimatedJointsOnly(true);
    // Covers tracks 0 to 18, up to H_TURN_RIGHT; those without a timeline are skipped.
    for (int track = 0; track <= LAST_BODY_TRACK; track++) {
        nAnimTimeline* timeline = timelineOf(getAnimEditor(), track);
        if (!timeline)
            continue;
        for (const ZRV_ZorvanHand& hand : m_hands)
            for (int bone : hand.getBoneIndices())
                timeline->SetBoneEnabled(bone, true);
    }
}

// While a hand aims, the hero's other tracks leave its arm alone.
void ZRV_GO_Hero::enableHandBones(int hand, bool aiming)
{
    for (int track : HAND_BONE_TRACKS) {
        nAnimTimeline* timeline = timelineOf(getAnimEditor(), track);
        if (!timeline)
            continue;
        for (int bone : m_hands[hand].getBoneIndices())
            timeline->SetBoneEnabled(bone, !aiming);
    }
}
