/*
 * Plays one group of an animation file as a timeline. Setters elsewhere only mark the name or
 * state as changed; Refresh then loads the file and afterwards takes duration and bone count check
 * from the chosen group. Sample adds the curves to the pose buffer once the animation is there.
 * The timeline holds one reference to its animation, given back on a change of name and in the
 * destructor.
 */
#include "animmixer/nmemoryanimtimeline.h"
#include "kernel/nlog.h"

nMemoryAnimTimeline::nMemoryAnimTimeline() :
    animServer("/sys/servers/anim")
{
}

nMemoryAnimTimeline::~nMemoryAnimTimeline()
{
    ReleaseAnimation();
}

void nMemoryAnimTimeline::ReleaseAnimation()
{
    // The unchecked get allows for an empty reference, so this can be called when nothing was
    // loaded.
    if (nMemoryAnimation* anim = refAnim.get_unsafe())
        anim->Release();
    refAnim.invalidate();
}

bool nMemoryAnimTimeline::Refresh()
{
    if (!nAnimTimeline::Refresh())
        return false;
    if (IsAnimNameChanged() && !LoadAnimation())
        return false;
    if (!refAnim.isvalid())
        return false;  // its file did not load
    // The group is read from the loaded animation, so this must follow the load. If loading fails,
    // the state stays marked as changed.
    if (IsAnimStateChanged())
        TakeGroup();
    return true;
}

bool nMemoryAnimTimeline::LoadAnimation()
{
    const nString animFilename = GetAnimName();
    n_assert(!animFilename.IsEmpty());
    ReleaseAnimation();
    // Cleared before the load can fail, so that a bad file is not tried again on every Refresh,
    // only after the name is set anew.
    ClearAnimNameChanged();
    // The server remembers failed files, which spares other timelines with the same name another
    // attempt. The old animation is already released, so HasPose gives false.
    if (animServer->HasFailed(animFilename.Get()))
        return false;
    nMemoryAnimation* tempAnim = animServer->NewMemoryAnimation(animFilename.Get());
    n_assert(tempAnim);
    tempAnim->LockMutex();
    // The server may hand back an animation that is already loaded; the file is read only if it is
    // not.
    const bool loaded = tempAnim->IsLoaded();
    tempAnim->UnlockMutex();
    if (!loaded) {
        tempAnim->SetFilename(animFilename.Get());
        if (!tempAnim->Load()) {
            n_printf("nMemoryAnimTimeline::SetAnim(): Error loading anim file '%s', call failed.\n",
                     animFilename.Get());
            animServer->SetFailed(animFilename.Get());
            tempAnim->Release();
            return false;
        }
    }
    refAnim = tempAnim;
    return true;
}

bool nMemoryAnimTimeline::HasPose()
{
    RefreshIfNeeded();
    return refAnim.isvalid();
}

void nMemoryAnimTimeline::TakeGroup()
{
    const int animState = GetAnimState();
    const nMemoryAnimation* anim = refAnim.get();
    if (animState < 0 || animState >= anim->GetNumGroups()) {
        const nString message = nString::Printf("timeline '%s': animation '%s' has %d groups, no group %d",
                                                GetFullName().Get(), GetAnimName().Get(), anim->GetNumGroups(), animState);
        n_assert_failed("animState >= 0 && animState < refAnim->GetNumGroups()", __FILE__, __LINE__, message.Get());
    }
    const nAnimGroup& group = anim->GetGroupAt(animState);
    SetDuration(group.GetDuration());
    // Each bone takes three curves, for translation, rotation and scale: a group with 60 curves
    // needs a timeline with 20 bones.
    if (GetNumBones() != group.GetNumCurves() / 3) {
        const nString message = nString::Printf("timeline '%s' has %d bones, group %d of '%s' animates %d",
                                                GetFullName().Get(), GetNumBones(), animState, GetAnimName().Get(),
                                                group.GetNumCurves() / 3);
        n_assert_failed("GetNumBones() == this->refAnim->GetGroupAt(this->animState).GetNumCurves() / 3", __FILE__,
                        __LINE__, message.Get());
    }
    ClearAnimStateChanged();
}

// Without its animation the timeline gives no pose (see HasPose).
void nMemoryAnimTimeline::Sample(vector4* poseBuffer)
{
    nAnimTimeline::Sample(poseBuffer);
    const nMemoryAnimation* anim = refAnim.get_unsafe();
    if (!anim)
        return;
    for (const CurveRun& run : GetCurveRuns())
        anim->SampleCurves(GetCurTime(), GetAnimState(), run.firstCurveIndex, run.numCurves, poseBuffer);
}
