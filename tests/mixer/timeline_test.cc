// The timeline's clock, weights, fades, bone mask and events across frame steps.
#include "mixer_fixture.h"
#include "kernel/ncmd.h"
#include <cmath>

namespace {

// A timeline with a duration of its own, as the subclasses set it.
class ClockTimeline : public nAnimTimeline
{
public:
    // Gives a test direct control of the duration; NewTimeline calls it before adding events,
    // because event times are judged against the duration.
    void SetLength(float d) { SetDuration(d); }
};

// Makes the class known to the kernel as a child of nanimtimeline. The command block is empty, so
// the script commands written by SaveAs in CopyAndObjectFile are inherited ones.
bool clocktimeline_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ClockTimeline");
    cl->SetInstanceSize(sizeof(ClockTimeline));
    ks->AddClass("nanimtimeline", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// One event as the signal delivered it, with the fields in the order of the signal's arguments.
struct Fired
{
    int index;
    int kind;
    std::string name;
};

class TimelineTest : public MixerTest
{
protected:
    // The class has to be registered before NewTimeline can create a "clocktimeline" by name, so
    // it is done in the constructor rather than in each test.
    TimelineTest() { ks.AddModule("clocktimeline", clocktimeline_init, n_new_object<ClockTimeline>); }

    // A timeline of that length whose events are recorded in `fired`.
    ClockTimeline* NewTimeline(float duration, const std::vector<float>& eventTimes = {})
    {
        // The counter goes up before use, giving /tl1, /tl2 and so on, so several timelines can
        // live side by side in one test.
        ClockTimeline* tl = static_cast<ClockTimeline*>(ks.New("clocktimeline", nString::Printf("/tl%d", ++count).Get()));
        tl->SetLength(duration);
        tl->BeginEvents(int(eventTimes.size()));
        // Kind and name are derived from the index: event 0 gets kind 10 and name "e0", event 1
        // gets 11 and "e1". Later checks rely on these values.
        for (size_t i = 0; i < eventTimes.size(); i++)
            tl->SetEvent(int(i), eventTimes[i], int(i) + 10, nString::Printf("e%d", int(i)).Get());
        // Each In() call takes the next argument, so the reads must stay in the order index, kind,
        // name. All timelines of a test append to the same list.
        tl->BindSignal(nAnimTimeline::EventSignal, nullptr, [this](nCmd* args) {
            const int index = args->In()->GetI();
            const int kind = args->In()->GetI();
            fired.push_back(Fired{index, kind, args->In()->GetS()});
        });
        return tl;
    }

    // Returns the indices in firing order and empties the list, so every check sees just the
    // events fired since the previous call.
    std::vector<int> FiredIndices()
    {
        std::vector<int> out;
        for (const Fired& f : fired)
            out.push_back(f.index);
        fired.clear();
        return out;
    }

    std::vector<Fired> fired;
    int count = 0;
};

TEST_F(TimelineTest, CountedLoopWrapsAndStopsWithEachEventOncePerRun)
{
    // All times in the table are multiples of 1/8, which floats hold exactly; that is why the
    // clock can be compared with EXPECT_EQ.
    ClockTimeline* tl = NewTimeline(1.0f, {0.1f, 0.45f});
    tl->SetLoop(true, 2);
    tl->Play();
    // The third step goes from 0.75 to 1.125, which wraps to 0.125 in run 2. The last goes from
    // 0.875 to 1.25: the clock reads 0.25, but run 2 was the final one, so the count stays at 2
    // and the event at 0.1 does not fire again.
    const struct { float time; int run; bool playing; std::vector<int> events; } steps[] = {
        {0.375f, 1, true, {0}}, {0.75f, 1, true, {1}}, {0.125f, 2, true, {0}},
        {0.5f, 2, true, {1}},   {0.875f, 2, true, {}}, {0.25f, 2, false, {}},
    };
    for (const auto& step : steps) {
        tl->AddTime(0.375f);
        EXPECT_EQ(tl->GetCurTime(), step.time);
        EXPECT_EQ(tl->GetCurrentRun(), step.run);
        EXPECT_EQ(tl->IsPlaying(), step.playing);
        EXPECT_EQ(FiredIndices(), step.events);
    }
}

// A tiny duration or a huge time scale passes countless runs in one step:
// the clock still lands inside a run, and a counted loop still ends.
TEST_F(TimelineTest, StepOverCountlessRunsEnds)
{
    // A loop count of 0 means endless. A step of 0.02 over a duration of 1e-38 passes about 2e36
    // runs, and 0.02 x 1e30 over 2.4 about 8e27, far more than an int can count and more than the
    // billion loops of the third case.
    const struct { float duration, scale; int loops; bool playing; } cases[] = {
        {1e-38f, 1.0f, 0, true}, {2.4f, 1e30f, 0, true}, {1e-38f, 1.0f, 1000000000, false}, {2.4f, 1e30f, 3, false},
    };
    for (const auto& c : cases) {
        ClockTimeline* tl = NewTimeline(c.duration, {0.0f});
        tl->SetLoop(true, c.loops);
        tl->SetTimeScale(c.scale);
        tl->Play();
        tl->AddTime(0.02f);
        EXPECT_EQ(tl->IsPlaying(), c.playing) << c.duration << " x " << c.scale;
        if (c.playing) {
            // The duration itself is allowed, so a remainder that rounds up to it still counts as
            // inside the run.
            EXPECT_LE(tl->GetCurTime(), c.duration) << c.duration << " x " << c.scale;
            EXPECT_GE(tl->GetCurTime(), 0.0f);
        }
    }
}

TEST_F(TimelineTest, EventsBeforeTheEndFireWhenAStepCrossesIt)
{
    // looping: the event at 0.9 fires before the wrap, then the one at 0.05 after it
    ClockTimeline* loop = NewTimeline(1.0f, {0.05f, 0.9f});
    loop->SetLoop(true, 0);
    loop->Play();
    loop->AddTime(0.8f);
    EXPECT_EQ(FiredIndices(), (std::vector<int>{0}));
    // 0.8 + 0.3 passes the end by 0.1, so this one step has to cover the tail of the old run and
    // the head of the new one, in that order.
    loop->AddTime(0.3f);
    EXPECT_NEAR(loop->GetCurTime(), 0.1f, 1e-5f);
    EXPECT_EQ(FiredIndices(), (std::vector<int>{1, 0}));

    // a non-looping run and the last run of a counted loop end with their events fired
    for (bool looping : {false, true}) {
        // The event at 0.9 lies between the two steps, 0.8 and 1.1, so it is reached only by the
        // step that also ends the timeline.
        ClockTimeline* tl = NewTimeline(1.0f, {0.9f});
        tl->SetLoop(looping, 1);
        tl->Play();
        tl->AddTime(0.8f);
        tl->AddTime(0.3f);
        EXPECT_FALSE(tl->IsPlaying());
        EXPECT_EQ(FiredIndices(), (std::vector<int>{0})) << looping;
    }

    // a step longer than a whole run fires the run's events once per run passed
    ClockTimeline* fast = NewTimeline(1.0f, {0.5f});
    fast->SetLoop(true, 0);
    fast->Play();
    // 2.6 covers two whole runs and 0.6 of a third, so the event is passed at 0.5, 1.5 and 2.5.
    fast->AddTime(2.6f);
    EXPECT_EQ(FiredIndices(), (std::vector<int>{0, 0, 0}));
}

TEST_F(TimelineTest, EventTimesAtTheEdges)
{
    ClockTimeline* tl = NewTimeline(1.0f, {0.0f, 1.0f, 1.5f});
    tl->SetLoop(true, 0);
    tl->Play();
    // A step of no length fires nothing, not even the event at 0.0; that one waits for the first
    // step that moves the clock.
    tl->AddTime(0.0f);
    EXPECT_TRUE(FiredIndices().empty());
    tl->AddTime(0.01f);
    EXPECT_EQ(FiredIndices(), (std::vector<int>{0}));
    // From 0.01 to 5.01 the clock wraps five times, and each new run fires the event at 0.0 once.
    tl->AddTime(5.0f);
    const std::vector<int> later = FiredIndices();
    EXPECT_EQ(later.size(), 5u);
    for (int index : later)
        EXPECT_EQ(index, 0);  // events at or past the duration never fire

    ClockTimeline* once = NewTimeline(2.0f, {0.5f});
    once->Play();
    once->AddTime(0.6f);
    ASSERT_EQ(FiredIndices(), (std::vector<int>{0}));
    EXPECT_EQ(once->GetEvent(0).kind, 10);
    EXPECT_STREQ(once->GetEvent(0).name.Get(), "e0");
}

TEST_F(TimelineTest, FadesAndWeights)
{
    // automatic fade-out of a non-looping timeline before its end
    ClockTimeline* tl = NewTimeline(2.0f);
    // Fade amounts are weight per second, not seconds. Falling from 1.0 at 2.0 per second takes
    // 0.5 s, so the fade starts at 1.5: not yet at 1.4, and at 1.6 the weight is (2.0 - 1.6) x 2.0
    // = 0.8.
    tl->SetFadeOut(2.0f);
    tl->Play();
    EXPECT_EQ(tl->GetCurBlendWeight(), 1.0f);
    tl->AddTime(1.4f);
    EXPECT_FALSE(tl->IsFadingOut());
    tl->AddTime(0.2f);
    EXPECT_TRUE(tl->IsFadingOut());
    EXPECT_NEAR(tl->GetCurBlendWeight(), 0.8f, 1e-5f);
    tl->AddTime(0.4f);
    EXPECT_FALSE(tl->IsPlaying());
    // The fade-out flag is still set after the timeline has run out, so it does not imply that the
    // timeline is playing.
    EXPECT_TRUE(tl->IsFadingOut());

    // fade-in to the ideal weight, then a stop that fades out
    ClockTimeline* in = NewTimeline(0.0f);
    in->SetFadeIn(2.0f);
    in->SetFadeOut(1.0f);
    in->SetIdealBlendWeight(0.5f);
    in->Play();
    EXPECT_TRUE(in->IsFadingIn());
    EXPECT_EQ(in->GetCurBlendWeight(), 0.0f);
    in->AddTime(0.1f);
    EXPECT_NEAR(in->GetCurBlendWeight(), 0.2f, 1e-5f);
    // 0.2 + 0.2 x 2.0 would be 0.6; the weight is held at the ideal 0.5 and the fade-in ends.
    in->AddTime(0.2f);
    EXPECT_EQ(in->GetCurBlendWeight(), 0.5f);
    EXPECT_FALSE(in->IsFadingIn());
    in->Stop();
    in->AddTime(0.25f);
    EXPECT_NEAR(in->GetCurBlendWeight(), 0.25f, 1e-5f);
    in->Play();  // back from the fade-out, from where it fell
    EXPECT_TRUE(in->IsFadingIn());
    EXPECT_NEAR(in->GetCurBlendWeight(), 0.25f, 1e-5f);
    in->Stop();
    in->Stop();  // twice stops at once
    EXPECT_FALSE(in->IsPlaying());
    EXPECT_EQ(in->GetCurBlendWeight(), 0.0f);

    // without fade-in the start weight is 1.0 until the next step brings the ideal weight
    ClockTimeline* jump = NewTimeline(0.0f);
    jump->SetIdealBlendWeight(0.5f);
    jump->Play();
    EXPECT_EQ(jump->GetCurBlendWeight(), 1.0f);
    jump->AddTime(0.1f);
    EXPECT_EQ(jump->GetCurBlendWeight(), 0.5f);
}

TEST_F(TimelineTest, PauseFreezesTheClock)
{
    ClockTimeline* tl = NewTimeline(1.0f, {0.2f});
    // A pause set before the start survives the first Play; it takes a Play on the already playing
    // timeline to lift it.
    tl->Pause();
    tl->Play();  // starts, still paused
    tl->AddTime(0.5f);
    EXPECT_TRUE(tl->IsPlaying());
    EXPECT_EQ(tl->GetCurTime(), 0.0f);
    tl->Play();
    EXPECT_FALSE(tl->IsPaused());
    tl->SetTimeScale(2.0f);
    // The scale applies to the step: 0.15 x 2.0 = 0.3, which passes the event at 0.2.
    tl->AddTime(0.15f);
    EXPECT_NEAR(tl->GetCurTime(), 0.3f, 1e-5f);
    EXPECT_EQ(FiredIndices(), (std::vector<int>{0}));
    // A negative step leaves the clock where it is.
    tl->AddTime(-1.0f);
    EXPECT_NEAR(tl->GetCurTime(), 0.3f, 1e-5f);
}

TEST_F(TimelineTest, BoneMaskAndCurveRuns)
{
    ClockTimeline* tl = NewTimeline(1.0f);
    tl->BeginBones(7);
    const bool mask[7] = {false, false, true, true, true, false, true};
    for (int i = 0; i < 7; i++)
        tl->SetBoneEnabled(i, mask[i]);
    // Neighbouring enabled bones merge into one run, at three curves per bone. Bones 2 to 4 give
    // first curve 6 and 9 curves; bone 6 alone gives first curve 18 and 3 curves.
    tl->Refresh();
    ASSERT_EQ(tl->GetCurveRuns().Size(), 2);
    EXPECT_EQ(tl->GetCurveRuns()[0].firstCurveIndex, 6);
    EXPECT_EQ(tl->GetCurveRuns()[0].numCurves, 9);
    EXPECT_EQ(tl->GetCurveRuns()[1].firstCurveIndex, 18);
    EXPECT_EQ(tl->GetCurveRuns()[1].numCurves, 3);

    // An index past the bone count is logged and ignored, whereas the misuses below end the
    // process.
    tl->SetBoneEnabled(9, true);
    EXPECT_FALSE(tl->IsBoneEnabled(9));
    EXPECT_NE(TakeLog().find("boneIndex 9 is beyond the current maximum of 7 bones"), std::string::npos);

    ClockTimeline* none = NewTimeline(1.0f);
    EXPECT_EXIT(none->SetBoneEnabled(0, true), ::testing::ExitedWithCode(1), "SetBoneEnabled must be set between");
    EXPECT_EXIT(none->BeginBones(101), ::testing::ExitedWithCode(1), "Animation timeline supports at most 100 bones!");
    EXPECT_EXIT(none->SetFadeIn(-1.0f), ::testing::ExitedWithCode(1), "newFadeinAmt >= 0.0f");
    EXPECT_EXIT(none->SetTimeScale(0.0f), ::testing::ExitedWithCode(1), "newTimeScale > 0.0f");
}

TEST_F(TimelineTest, CopyAndObjectFile)
{
    ClockTimeline* tl = NewTimeline(1.0f, {0.25f});
    tl->SetLoop(true, 3);
    tl->SetFadeIn(2.0f);
    tl->SetFadeOut(3.0f);
    tl->SetTimeScale(1.5f);
    tl->SetIdealBlendWeight(0.75f);
    tl->BeginBones(3);
    tl->SetBoneEnabled(1, false);
    // Started before the copy is made, so that the copy standing still shows that CopyTo takes the
    // settings but not the playing state.
    tl->Play();

    ClockTimeline* copy = NewTimeline(1.0f);
    tl->CopyTo(copy);
    EXPECT_TRUE(copy->GetLoop());
    EXPECT_EQ(copy->GetLoopCount(), 3);
    EXPECT_EQ(copy->GetFadeIn(), 2.0f);
    EXPECT_EQ(copy->GetFadeOut(), 3.0f);
    EXPECT_EQ(copy->GetTimeScale(), 1.5f);
    EXPECT_EQ(copy->GetIdealBlendWeight(), 0.75f);
    EXPECT_EQ(copy->GetNumBones(), 3);
    EXPECT_FALSE(copy->IsBoneEnabled(1));
    EXPECT_EQ(copy->GetNumEvents(), 1);
    EXPECT_FALSE(copy->IsPlaying());

    ASSERT_TRUE(tl->SaveAs(("tmp:" + std::string("tl.n2")).c_str()));
    std::ifstream in(folder + "/tl.n2");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bone mask and the playing state are not written, although the mask is carried over by
    // CopyTo.
    EXPECT_EQ(text, "-- $parser:nluaserver$ $class:clocktimeline$ $end$\n"
                    "call('setloop', true, 3)\n"
                    "call('setfadein', 2)\n"
                    "call('setfadeout', 3)\n"
                    "call('settimescale', 1.5)\n"
                    "call('setidealblendweight', 0.75)\n"
                    "call('beginevents', 1)\n"
                    "call('setevent', 0, 0.25, 10, 'e0')\n"
                    "call('endevents')\n"
                    "-- $end$\n");
}

}  // namespace
