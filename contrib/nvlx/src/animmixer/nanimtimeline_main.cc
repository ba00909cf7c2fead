/*
 * Runs the clock of one animation: looping, fading, blend weight and timed events. AddTime drives
 * it all: it refreshes changed settings, wraps the clock at the duration, fires the events passed,
 * then moves the weight and starts the closing fade. Setters for bones, name and state just raise
 * flags, and the work waits for the next AddTime or Sample. Event receivers run in the middle of
 * AddTime and may release the timeline, so a false result from the inner steps means leaving
 * without touching a member.
 */
#include "animmixer/nanimtimeline.h"
#include "kernel/nlog.h"
#include "kernel/nref.h"
#include <algorithm>
#include <cmath>

nAnimTimeline::nAnimTimeline() :
    curveRuns(0, 4),
    events(0, 4)
{
}

// What it does depends on the state: a stopped timeline starts from 0, a paused one resumes where
// it was, one fading out turns back, and one fading in jumps to its ideal weight. In plain
// playback the call changes nothing.
void nAnimTimeline::Play()
{
    if (!playing) {
        playing = true;
        curTime = 0.0f;
        currentRun = 1;
        fadingOut = false;
        fadingIn = fadeInRate != 0.0f;
        curWeight = fadingIn ? 0.0f : 1.0f;
        ResetEvents();
    } else if (paused) {
        paused = false;
    } else if (fadingOut) {
        // The clock and the fired flags stay, so events of this run do not repeat. The weight
        // climbs again from where the fade-out had brought it, while the loop count starts over.
        currentRun = 1;
        fadingOut = false;
        if (fadeInRate == 0.0f)
            curWeight = idealWeight;
        else
            fadingIn = true;
    } else if (fadingIn) {
        fadingIn = false;
        curWeight = idealWeight;
    }
}

// The first call begins the fade-out and a second one during it ends playback at once. Without a
// fade-out rate the first call already ends it.
void nAnimTimeline::Stop()
{
    if (!playing)
        return;
    if (fadingOut || fadeOutRate == 0.0f) {
        fadingOut = false;
        curWeight = 0.0f;
        playing = false;
        paused = false;
    } else {
        fadingIn = false;
        fadingOut = true;
    }
}

// False is returned just by the call whose refresh failed; later calls find the flag cleared and
// return true.
bool nAnimTimeline::RefreshIfNeeded()
{
    if (!needsRefresh)
        return true;
    // A refresh that failed is not tried again each frame; a new animation
    // name or state asks for the next one.
    needsRefresh = false;
    return Refresh();
}

// The refresh comes before the playing test, so changed settings are also taken up while stopped
// or paused.
void nAnimTimeline::AddTime(float step)
{
    RefreshIfNeeded();
    if (step < 0.0f)
        step = 0.0f;
    if (!playing || paused)
        return;
    const float scaled = step * timeScale;
    curTime += scaled;
    // False means that the last run ended or that a receiver released this object. In the second
    // case no member may be read any more.
    if (!WrapRuns() || !FireEvents(curTime))
        return;
    UpdateWeight(scaled);
    // UpdateWeight may just have ended a fade-out and with it the playback.
    if (playing)
        FadeOutBeforeEnd();
}

// The events of a run that ends in this step still fire, before the clock
// wraps or stops: guns and sounds hang on them. A step that passes more
// runs than that (a tiny duration, a huge time scale) skips the rest whole.
bool nAnimTimeline::WrapRuns()
{
    // A duration of 0 never wraps. With a duration of 2 and the clock at 4.5, two wraps leave 0.5;
    // a clock at exactly 2 stays in its run.
    for (int wraps = 0; duration != 0.0f && curTime > duration; wraps++) {
        if (wraps == MaxWrapsPerStep && !SkipRuns())
            return false;
        if (!FireEvents(duration))
            return false;
        curTime -= duration;
        // Runs count from 1, so a loop count of 3 stops at the end of run 3. A count of 0 loops
        // without end.
        if (!loop || (loopCount > 0 && currentRun >= loopCount)) {
            playing = false;
            return false;
        }
        if (loopCount > 0)
            currentRun++;
        // The new run may fire its events again.
        ResetEvents();
    }
    return true;
}

// Leaves the clock in its last run but one, counting the runs skipped;
// false when the loop count ends inside them.
bool nAnimTimeline::SkipRuns()
{
    // With a duration of 2 and the clock at 11, floor(5.5) - 1 = 4 runs are skipped and the rest
    // is 1. The clock becomes 3, so the caller wraps once more, with events, and ends at 1.
    const double skipped = std::floor(double(curTime) / duration) - 1.0;
    const float rest = std::fmod(curTime, duration);
    if (loopCount > 0 && skipped >= double(loopCount - currentRun)) {
        curTime = rest;
        playing = false;
        return false;
    }
    // The conversion to int fits, as the test above leaves fewer skipped runs than the loop count
    // still holds.
    if (loopCount > 0)
        currentRun += int(skipped);
    curTime = duration + rest;
    return true;
}

// Fires the events before the given time that have not fired in this run, in list order rather
// than time order. Returns false when a receiver released the timeline.
bool nAnimTimeline::FireEvents(float until)
{
    // Becomes invalid when the object goes away, which the this pointer could not tell.
    nRef<nRoot> self(this);
    for (int i = 0; i < events.Size(); i++) {
        Event& e = events[i];
        if (e.fired || !(e.time < until))
            continue;
        // Set before the signal goes out, so a receiver that calls AddTime does not get the same
        // event twice. It is set without receivers too: one bound later in the run does not get
        // past events.
        e.fired = true;
        if (!HasSignalBindings(EventSignal))
            continue;
        EmitSignal(EventSignal, i, e.kind, e.name.Get());
        if (!self.isvalid())
            return false;
    }
    return true;
}

// Takes the scaled step, so a faster time scale also shortens the fades. A step of 0.1 at a rate
// of 2 moves the weight by 0.2.
void nAnimTimeline::UpdateWeight(float scaledStep)
{
    if (fadingIn) {
        curWeight += scaledStep * fadeInRate;
        if (curWeight >= idealWeight) {
            curWeight = idealWeight;
            fadingIn = false;
        }
    } else if (fadingOut) {
        curWeight -= scaledStep * fadeOutRate;
        if (curWeight <= 0.0f)
            playing = false;
    } else if (curWeight < idealWeight) {
        // Outside a fade the weight glides to a changed ideal weight at the fade rates, or jumps
        // if the rate is 0. From 0.2 towards 1 at rate 2, a step of 0.1 gives 0.4; min and max
        // stop it from passing the goal.
        curWeight = fadeInRate == 0.0f ? idealWeight : std::min(idealWeight, curWeight + scaledStep * fadeInRate);
    } else if (curWeight > idealWeight) {
        curWeight = fadeOutRate == 0.0f ? idealWeight : std::max(idealWeight, curWeight - scaledStep * fadeOutRate);
    }
}

// The fade-out reaches 0 at the end of the last run. A timeline without a
// duration has no end to fade towards.
void nAnimTimeline::FadeOutBeforeEnd()
{
    const bool lastRun = !loop || (loopCount > 0 && currentRun == loopCount);
    if (fadingOut || fadeOutRate == 0.0f || duration == 0.0f || !lastRun)
        return;
    const float remaining = duration - curTime;
    // At a rate of 4 the fade takes the last 0.25 units. With 0.1 left the weight becomes 0.4,
    // whatever the size of the step that led here.
    if (remaining <= 1.0f / fadeOutRate) {
        fadingIn = false;
        fadingOut = true;
        curWeight = remaining * fadeOutRate;
    }
}

void nAnimTimeline::SetBoneEnabled(int boneIndex, bool enabled)
{
    if (boneEnabled.Empty())
        n_assert_failed("this->boneEnabledArray", __FILE__, __LINE__,
                        "SetBoneEnabled must be set between BeginBones() and EndBones()");
    // The unsigned cast turns a negative index into a huge one, so a single test covers both ends.
    if (unsigned(boneIndex) >= unsigned(boneEnabled.Size())) {
        n_printf("nAnimTimeline::SetBoneEnabled() - Error: boneIndex %i is beyond the current maximum of %i bones, "
                 "call failed.\n", boneIndex, boneEnabled.Size());
        return;
    }
    boneEnabled[boneIndex] = enabled;
    // The curve runs are rebuilt at the next refresh, so switching many bones costs one rebuild.
    bonesChanged = true;
    needsRefresh = true;
}

bool nAnimTimeline::IsBoneEnabled(int boneIndex) const
{
    if (unsigned(boneIndex) >= unsigned(boneEnabled.Size())) {
        n_printf("nAnimTimeline::IsBoneEnabled() - Error: boneIndex %i is beyond the current maximum of %i bones, "
                 "call failed.\n", boneIndex, boneEnabled.Size());
        return false;
    }
    return boneEnabled[boneIndex] != 0;
}

// Drops the old switches and enables all n bones; 0 is allowed and leaves the list empty.
void nAnimTimeline::BeginBones(int n)
{
    n_assert(n >= 0);
    if (n > MaxBones) {
        n_printf("nAnimTimeline '%s': %d bones\n", GetFullName().Get(), n);
        n_error("Animation timeline supports at most 100 bones!");
    }
    boneEnabled.Clear();
    for (int i = 0; i < n; i++)
        boneEnabled.Append(1);
}

// Writes no pose and just brings the timeline up to date.
void nAnimTimeline::Sample(vector4*)
{
    RefreshIfNeeded();
}

bool nAnimTimeline::Refresh()
{
    if (bonesChanged) {
        RebuildCurveRuns();
        bonesChanged = false;
    }
    return true;
}

// Joins neighbouring enabled bones into runs of curves, three curves per bone. Bones on, on, off,
// on give the runs (0, 6) and (9, 3), as start and length. The loop goes one past the last bone so
// that a run reaching the end is closed too.
void nAnimTimeline::RebuildCurveRuns()
{
    curveRuns.Reset();
    const int n = boneEnabled.Size();
    int first = -1;
    for (int b = 0; b <= n; b++) {
        const bool on = b < n && boneEnabled[b];
        if (on && first < 0)
            first = b;
        else if (!on && first >= 0) {
            curveRuns.Append(CurveRun{3 * first, 3 * (b - first)});
            first = -1;
        }
    }
}

// The count matters only while looping, where 0 means without end.
void nAnimTimeline::SetLoop(bool l, int count)
{
    loop = l;
    loopCount = count;
}

void nAnimTimeline::SetFadeIn(float newFadeinAmt)
{
    n_assert(newFadeinAmt >= 0.0f);
    fadeInRate = newFadeinAmt;
}

void nAnimTimeline::SetFadeOut(float newFadeoutAmt)
{
    n_assert(newFadeoutAmt >= 0.0f);
    fadeOutRate = newFadeoutAmt;
}

// Must be above 0, so that the clock neither stands still nor runs backwards.
void nAnimTimeline::SetTimeScale(float newTimeScale)
{
    n_assert(newTimeScale > 0.0f);
    timeScale = newTimeScale;
}

void nAnimTimeline::BeginEvents(int n)
{
    n_assert(n >= 0);
    events.Clear();
    for (int i = 0; i < n; i++)
        events.Append(Event());
}

// Replaces the event whole and clears its fired flag, so an event set in mid-run can fire in that
// run.
void nAnimTimeline::SetEvent(int eventIndex, float time, int kind, const char* name)
{
    n_assert((int)eventIndex < events.Size());
    events[eventIndex] = Event{time, kind, nString(name), false};
}

const nAnimTimeline::Event& nAnimTimeline::GetEvent(int eventIndex) const
{
    n_assert((int)eventIndex < events.Size());
    return events[eventIndex];
}

void nAnimTimeline::ResetEvents()
{
    for (Event& e : events)
        e.fired = false;
}

// Only notes the name; the next AddTime or Sample triggers the refresh.
void nAnimTimeline::SetAnimName(const char* name)
{
    animName = name;
    animNameChanged = true;
    needsRefresh = true;
}

void nAnimTimeline::SetAnimState(int state)
{
    animState = state;
    animStateChanged = true;
    needsRefresh = true;
}

// Copies the settings but not the playback state. The destination must be another object, since
// BeginBones and BeginEvents clear its lists before they are filled from this one.
void nAnimTimeline::CopyTo(nAnimTimeline* destination) const
{
    destination->SetLoop(loop, loopCount);
    destination->SetFadeIn(fadeInRate);
    destination->SetFadeOut(fadeOutRate);
    destination->SetTimeScale(timeScale);
    destination->SetIdealBlendWeight(idealWeight);
    destination->SetAnimName(animName.Get());
    destination->SetAnimState(animState);
    destination->BeginBones(GetNumBones());
    for (int i = 0; i < GetNumBones(); i++)
        destination->SetBoneEnabled(i, boneEnabled[i] != 0);
    destination->BeginEvents(events.Size());
    for (int i = 0; i < events.Size(); i++)
        destination->SetEvent(i, events[i].time, events[i].kind, events[i].name.Get());
}
