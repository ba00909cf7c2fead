/*
 * Plays real files through the "openal" backend and measures them against the wall clock. Time
 * passes by itself here, so the tests poll until a sound falls silent and accept wide bounds
 * instead of exact ends. One test covers a short loaded sound and a longer streamed one, the other
 * the track, halt, stop and close calls.
 */
#include "audio_fixture.h"
#include <chrono>
#include <thread>

// OpenAL Soft on its null output (ALSOFT_DRIVERS=null) plays in real time
// without a sound card.
class OpenALTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        ASSERT_TRUE(OpenBackend("openal")) << log.lines;
        ASSERT_STREQ(audio->GetBackendName(), "openal");
    }

    // Seconds until the sound stops, polling once per 10 ms like frames do.
    double SecondsUntilSilent(nSound3* s, double limit)
    {
        auto start = std::chrono::steady_clock::now();
        double elapsed = 0.0;
        // The limit ends the wait for a sound that does not stop; the caller's upper bound then
        // fails the test instead of hanging it.
        while (s->IsPlaying() && elapsed < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            audio->EndScene();
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        return elapsed;
    }
};

TEST_F(OpenALTest, ShortAndStreamedSoundsPlayToTheirEnd)
{
    // 22050 / 5 frames last 0.2 s and the Ogg file 1.5 s, so the lower bounds of 0.1 and 1.2
    // seconds below leave some slack.
    WriteWav(dir.Path("click.wav"), 22050, 1, 16, 22050 / 5);
    WriteOgg(dir.Path("music.ogg"), 22050, 2, 22050 * 3 / 2);
    nSound3* click = LoadSound(dir.Path("click.wav"));
    nSound3* music = LoadSound(dir.Path("music.ogg"), true);
    music->SetAmbient(true);
    music->SetCategory(nAudioServer3::Music);

    audio->StartSound(click);
    EXPECT_TRUE(click->IsPlaying());
    double clickTime = SecondsUntilSilent(click, 5.0);
    EXPECT_GT(clickTime, 0.1);
    EXPECT_LT(clickTime, 5.0);

    // longer than the stream's queue, so it must be refilled as it plays
    audio->StartSound(music);
    double musicTime = SecondsUntilSilent(music, 10.0);
    EXPECT_GT(musicTime, 1.2);
    EXPECT_LT(musicTime, 10.0);
}

TEST_F(OpenALTest, HaltStopAndTracks)
{
    WriteWav(dir.Path("long.wav"), 22050, 1, 16, 22050 * 2);
    nSound3* s = LoadSound(dir.Path("long.wav"));
    s->SetNumTracks(2);
    nListener3 listener;
    listener.SetRollOffFactor(2.0f);
    audio->UpdateListener(listener);

    audio->StartSound(s);
    audio->StartSound(s);
    EXPECT_TRUE(s->IsPlaying());
    // A single halt has to silence both tracks started above.
    audio->HaltSound(s);
    EXPECT_FALSE(s->IsPlaying());
    audio->StartSound(s);
    EXPECT_TRUE(s->IsPlaying()) << "resumed";
    audio->StopSound(s);
    EXPECT_FALSE(s->IsPlaying());

    s->SetLooping(true);
    audio->StartSound(s);
    audio->SetCategoryPlaybackRate(nAudioServer3::Effect, 0.5f);
    audio->SetMasterVolume(nAudioServer3::Effect, 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    // Closed while the looping sound still plays, so the server has to deal with a running track.
    audio->Close();
    EXPECT_FALSE(s->IsLoaded());
}
