#ifndef N_ANIMTIMELINE_H
#define N_ANIMTIMELINE_H
// One playable animation of a character (module "nanimtimeline"), a child
// of an animation mixer: a local clock that plays, pauses, loops and stops,
// a blend weight that fades in and out, a mask of the bones it drives, and
// timed events announced through the signal "Event" (code "EVNT": event
// index, kind and name). The base samples nothing; its subclasses fill the
// pose buffer: three vector4 per bone (translation, rotation x y z w,
// scale), bone b at index 3 b.
#include "kernel/narray.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "math/vector4.h"

class nAnimTimeline : public nRoot
{
public:
    // The most bones a timeline may drive: what the mixer's blend holds.
    static constexpr int MaxBones = 100;
    static constexpr nFourCC EventSignal = MAKE_FOURCC('E', 'V', 'N', 'T');

    struct Event
    {
        float time = 0.0f;
        int kind = 0;
        nString name;
        bool fired = false;
    };
    // A stretch of enabled bones: curves first .. first + num - 1.
    struct CurveRun
    {
        int firstCurveIndex;
        int numCurves;
    };

    nAnimTimeline();

    virtual void Play();
    virtual void Pause() { paused = true; }
    virtual void Stop();
    virtual void AddTime(float step);
    virtual nString GetAnimName() const { return animName; }
    virtual void SetBoneEnabled(int boneIndex, bool enabled);
    virtual bool IsBoneEnabled(int boneIndex) const;
    virtual void Sample(vector4* poseBuffer);
    virtual void CopyTo(nAnimTimeline* destination) const;
    virtual bool Refresh();
    // False when the timeline has no pose to give (its animation did not
    // load): the mixer then leaves its bones to the others or the bind pose.
    virtual bool HasPose() { return true; }

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    bool IsFadingIn() const { return fadingIn; }
    bool IsFadingOut() const { return fadingOut; }

    void SetLoop(bool loop, int count);
    bool GetLoop() const { return loop; }
    int GetLoopCount() const { return loopCount; }
    int GetCurrentRun() const { return currentRun; }
    void SetFadeIn(float rate);
    float GetFadeIn() const { return fadeInRate; }
    void SetFadeOut(float rate);
    float GetFadeOut() const { return fadeOutRate; }
    void SetTimeScale(float scale);
    float GetTimeScale() const { return timeScale; }
    void SetIdealBlendWeight(float w) { idealWeight = w; }
    float GetIdealBlendWeight() const { return idealWeight; }
    float GetCurBlendWeight() const { return curWeight; }
    float GetCurTime() const { return curTime; }
    void SetCurTime(float t) { curTime = t; }
    float GetDuration() const { return duration; }

    // n bones, all enabled (0: no mask); more than MaxBones is fatal.
    void BeginBones(int n);
    int GetNumBones() const { return boneEnabled.Size(); }
    const nArray<CurveRun>& GetCurveRuns() const { return curveRuns; }

    void BeginEvents(int n);
    void SetEvent(int index, float time, int kind, const char* name);
    const Event& GetEvent(int index) const;
    int GetNumEvents() const { return events.Size(); }
    void ResetEvents();

    void SetAnimName(const char* name);
    int GetAnimState() const { return animState; }
    void SetAnimState(int state);

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nAnimTimeline() override = default;
    void SetDuration(float d) { duration = d; }
    // Runs Refresh when it is due; false when it failed.
    bool RefreshIfNeeded();
    bool IsAnimNameChanged() const { return animNameChanged; }
    void ClearAnimNameChanged() { animNameChanged = false; }
    bool IsAnimStateChanged() const { return animStateChanged; }
    void ClearAnimStateChanged() { animStateChanged = false; }

private:
    // Wraps the clock at the ends of runs; false when the timeline stopped.
    bool WrapRuns();
    bool SkipRuns();
    static constexpr int MaxWrapsPerStep = 100;
    // Fires the unfired events before `until`, in index order; false when
    // a receiver destroyed the timeline.
    bool FireEvents(float until);
    void UpdateWeight(float scaledStep);
    void FadeOutBeforeEnd();
    void RebuildCurveRuns();

    bool playing = false;
    bool paused = false;
    bool loop = false;
    int loopCount = 0;
    int currentRun = 1;
    bool fadingIn = false;
    bool fadingOut = false;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    float idealWeight = 1.0f;
    float curWeight = 0.0f;
    float curTime = 0.0f;
    float timeScale = 1.0f;
    float duration = 0.0f;
    nArray<uint8_t> boneEnabled;
    bool bonesChanged = true;
    nArray<CurveRun> curveRuns;
    nArray<Event> events;
    nString animName;
    bool animNameChanged = true;
    int animState = 0;
    bool animStateChanged = true;
    bool needsRefresh = true;
};

bool nanimtimeline_init(nClass* cl, nKernelServer* ks);

#endif
