/*
 * Checks timing, loading and volumes of sounds against the "null" backend. Time is handed in as a
 * number through BeginScene, or stepped by the time server, so a sound's end can be pinned to
 * within 0.01 s without waiting for it. The NullAudioTest cases share two files written in SetUp,
 * one of 0.5 s and one of about 0.75 s. The last cases run on the plain AudioTest fixture, since
 * they look at category words, a failing open and attribute copying rather than at playback.
 */
#include "audio_fixture.h"
#include "file/nfileserver2.h"
#include "kernel/ntimeserver.h"

class NullAudioTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        ASSERT_TRUE(OpenBackend("null"));
        // 11025 frames at 22050 per second last 0.5 s. The Ogg length is integer arithmetic: 22050
        // * 3 / 4 gives 16537 frames, a hair under 0.75 s.
        WriteWav(dir.Path("half.wav"), 22050, 1, 16, 11025);
        WriteOgg(dir.Path("music.ogg"), 22050, 2, 22050 * 3 / 4);
    }

    // Moves the clock to the given time with an empty scene, then asks the sound. The clock stays
    // there afterwards, so the calls within a test go forward in time.
    bool PlayingAt(nSound3* s, double time)
    {
        audio->BeginScene(time);
        audio->EndScene();
        return s->IsPlaying();
    }

    // BeginScene comes before StartSound so that the sound's playing time counts from the given
    // time.
    nSound3* Started(const char* name, double time)
    {
        nSound3* s = LoadSound(dir.Path(name));
        audio->BeginScene(time);
        audio->StartSound(s);
        return s;
    }
};

TEST_F(NullAudioTest, SoundPlaysForItsDecodedLength)
{
    struct Case { const char* file; double length; bool streaming; };
    const Case cases[] = {{"half.wav", 0.5, false}, {"music.ogg", 0.75, true}};
    double start = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        nSound3* s = LoadSound(dir.Path(c.file), c.streaming);
        EXPECT_FALSE(s->IsPlaying());
        audio->BeginScene(start);
        audio->StartSound(s);
        // For half.wav these three checks fall at 10.0, 10.49 and 10.51, for music.ogg at 20.0,
        // 20.74 and 20.76.
        EXPECT_TRUE(PlayingAt(s, start));
        EXPECT_TRUE(PlayingAt(s, start + c.length - 0.01));
        EXPECT_FALSE(PlayingAt(s, start + c.length + 0.01));
        start += 10.0;
    }
}

TEST_F(NullAudioTest, LoadsThroughTheFileServersAssigns)
{
    // Path("") returns the folder with a trailing slash, so the assign's value can be put straight
    // in front of half.wav.
    nFileServer2::Instance()->SetAssign("sounds", dir.Path("").c_str());
    nSound3* s = LoadSound("sounds:half.wav");
    EXPECT_TRUE(s->IsLoaded());
}

TEST_F(NullAudioTest, CategoryRateScalesThePlayingTime)
{
    audio->SetCategoryPlaybackRate(nAudioServer3::Effect, 0.5f);
    nSound3* slow = Started("half.wav", 0.0);
    // At half speed the 0.5 s file takes 1.0 s.
    EXPECT_TRUE(PlayingAt(slow, 0.99));
    EXPECT_FALSE(PlayingAt(slow, 1.01));

    // a change during play counts from then on: 0.25 s at 0.5, then 0.375 s at 2
    audio->SetCategoryPlaybackRate(nAudioServer3::Effect, 1.0f);
    nSound3* s = Started("half.wav", 2.0);
    audio->BeginScene(2.25);
    audio->SetCategoryPlaybackRate(nAudioServer3::Effect, 2.0f);
    // Between 2.0 and 2.25 the sound plays 0.25 s at rate 1. The remaining 0.25 s at rate 2 takes
    // 0.125 s, so the end is at 2.375.
    EXPECT_TRUE(PlayingAt(s, 2.37));
    EXPECT_FALSE(PlayingAt(s, 2.39));
    EXPECT_FLOAT_EQ(audio->GetEffectiveRate(s), 2.0f);

    audio->SetCategoryPlaybackRate(nAudioServer3::Music, 0.25f);
    EXPECT_FLOAT_EQ(audio->GetEffectiveRate(s), 2.0f) << "other categories keep their rate";
}

TEST_F(NullAudioTest, StartsOnFreeTracksAndRestartsTheOldest)
{
    nSound3* one = Started("half.wav", 0.0);
    audio->BeginScene(0.3);
    audio->StartSound(one);  // its only track starts again
    // The first start alone would end at 0.5; starting again at 0.3 moves the end to 0.8.
    EXPECT_TRUE(PlayingAt(one, 0.79));
    EXPECT_FALSE(PlayingAt(one, 0.81));

    nSound3* two = LoadSound(dir.Path("half.wav"));
    two->SetNumTracks(2);
    audio->BeginScene(1.0);
    audio->StartSound(two);
    audio->StartSound(two);  // two starts in one frame both play
    audio->BeginScene(1.2);
    audio->StartSound(two);  // all play: the oldest restarts
    // Both tracks began at 1.0 and would end at 1.5. The one restarted at 1.2 lasts until 1.7 and
    // keeps the sound playing.
    EXPECT_TRUE(PlayingAt(two, 1.69));
    EXPECT_FALSE(PlayingAt(two, 1.71));
}

TEST_F(NullAudioTest, HaltedSoundResumesWhereItWas)
{
    nSound3* s = Started("half.wav", 0.0);
    audio->BeginScene(0.2);
    audio->HaltSound(s);
    EXPECT_FALSE(PlayingAt(s, 3.0));
    audio->StartSound(s);
    // 0.2 s were played before the halt, so 0.3 s remain and the end is at 3.3. A start from the
    // beginning would last until 3.5 and fail the second check.
    EXPECT_TRUE(PlayingAt(s, 3.29));
    EXPECT_FALSE(PlayingAt(s, 3.31));
}

TEST_F(NullAudioTest, LoopingPlaysOnUntilStopped)
{
    nSound3* s = LoadSound(dir.Path("half.wav"));
    s->SetLooping(true);
    audio->BeginScene(0.0);
    audio->StartSound(s);
    EXPECT_TRUE(PlayingAt(s, 100.0));
    audio->StopSound(s);
    // Asked without another scene: the stop has to show at once.
    EXPECT_FALSE(s->IsPlaying());
    s->SetLooping(false);
    audio->StartSound(s);  // from the beginning again
    EXPECT_TRUE(PlayingAt(s, 100.49));
    EXPECT_FALSE(PlayingAt(s, 100.51));
}

// With no sound space triggering (a frozen level), the time server's frame
// time still runs the clock, so a dialogue's speech ends.
TEST_F(NullAudioTest, TimeServerRunsTheClockBetweenScenes)
{
    nTimeServer* time = nTimeServer::Instance();
    time->SetFixedStep(0.1);
    time->Trigger();
    nSound3* speech = LoadSound(dir.Path("half.wav"), true);
    speech->SetCategory(nAudioServer3::Speech);
    audio->StartSound(speech);
    // Four steps of 0.1 s leave the sound playing at 0.4 s, two more bring it to 0.6 s. Nothing is
    // checked after the fifth, where the clock stands right at the 0.5 s end and rounding could
    // decide.
    for (int i = 0; i < 4; i++)
        time->Trigger();
    EXPECT_TRUE(speech->IsPlaying());
    time->Trigger();
    time->Trigger();
    EXPECT_FALSE(speech->IsPlaying());
}

TEST_F(NullAudioTest, MissingOrUndecodableFileFailsTheLoad)
{
    WriteBytes(dir.Path("noise.wav"), {1, 2, 3, 4, 5});
    // noise.wav exists, but its five bytes are too few for a RIFF header. The other two names are
    // not on disk.
    for (const char* name : {"missing.wav", "noise.wav", "music.mp3"}) {
        nSound3* s = audio->NewSound();
        sounds.push_back(s);
        std::string path = dir.Path(name);
        s->SetFilename(path.c_str());
        EXPECT_FALSE(s->Load()) << name;
        EXPECT_FALSE(s->IsLoaded());
        EXPECT_NE(log.lines.find("nSound3: can't load '" + path + "'\n"), std::string::npos) << name;
        audio->StartSound(s);  // unloaded sounds are left alone
        EXPECT_FALSE(s->IsPlaying());
    }
}

TEST_F(NullAudioTest, CloseUnloadsEverySound)
{
    nSound3* s = Started("half.wav", 0.0);
    audio->Close();
    // Closing drops the sound's data but not the object or its file name, so the same pointer can
    // load again after Open.
    EXPECT_FALSE(s->IsLoaded());
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->Load()) << "nothing loads while the server is closed";
    ASSERT_TRUE(audio->Open());
    EXPECT_TRUE(s->Load());
}

TEST_F(NullAudioTest, VolumesPerCategory)
{
    nSound3* effect = LoadSound(dir.Path("half.wav"));
    effect->SetVolume(0.5f);
    nSound3* music = LoadSound(dir.Path("music.ogg"));
    music->SetCategory(nAudioServer3::Music);
    audio->SetMasterVolume(nAudioServer3::Effect, 0.8f);
    audio->SetMasterVolume(nAudioServer3::Music, 1.5f);
    EXPECT_FLOAT_EQ(audio->GetMasterVolume(nAudioServer3::Music), 1.0f) << "clamped";
    audio->SetMasterVolume(nAudioServer3::Speech, -1.0f);
    EXPECT_FLOAT_EQ(audio->GetMasterVolume(nAudioServer3::Speech), 0.0f);
    // The sound's 0.5 times its category's 0.8 gives 0.4. The music sound is multiplied by the
    // clamped 1.0, not by the 1.5 passed in.
    EXPECT_FLOAT_EQ(audio->GetEffectiveVolume(effect), 0.4f);
    EXPECT_FLOAT_EQ(audio->GetEffectiveVolume(music), 1.0f);
}

TEST_F(AudioTest, CategoryWords)
{
    EXPECT_EQ(nAudioServer3::StringToCategory("effect"), 0);
    EXPECT_EQ(nAudioServer3::StringToCategory("music"), 1);
    EXPECT_EQ(nAudioServer3::StringToCategory("speech"), 2);
    EXPECT_EQ(nAudioServer3::StringToCategory("ambient"), 3);
    EXPECT_STREQ(nAudioServer3::CategoryToString(2), "speech");
    // The words are case-sensitive, and a wrong one ends the program. EXPECT_EXIT makes the call
    // in a child process, so the test run itself goes on.
    EXPECT_EXIT(nAudioServer3::StringToCategory("Music"), ::testing::ExitedWithCode(1),
                "nAudioServer3: Invalid category string 'Music'.");
}

TEST_F(AudioTest, UnknownBackendWordFailsTheOpen)
{
    EXPECT_FALSE(OpenBackend("directsound"));
    EXPECT_NE(log.lines.find("nAudioServer3: unknown ZRV_AUDIO 'directsound'"), std::string::npos);
}

TEST_F(AudioTest, CopyTakesEveryAttributeButTheFile)
{
    nSound3* from = audio->NewSound();
    nSound3* to = audio->NewSound();
    sounds = {from, to};
    from->SetFilename("sounds:a.wav");
    from->SetNumTracks(3);
    from->SetAmbient(true);
    from->SetStreaming(true);
    from->SetLooping(true);
    from->SetPriority(7);
    from->SetVolume(0.25f);
    matrix44 m;
    m.set_translation(vector3(1.0f, 2.0f, 3.0f));
    from->SetTransform(m);
    from->SetVelocity(vector3(4.0f, 5.0f, 6.0f));
    from->SetMinDist(2.0f);
    from->SetMaxDist(20.0f);
    from->SetInsideConeAngle(30.0f);
    from->SetOutsideConeAngle(60.0f);
    from->SetConeOutsideVolume(0.1f);
    from->SetCategory(nAudioServer3::Music);
    to->CopySoundAttrsFrom(from);
    // The target keeps its empty name although the source has one.
    EXPECT_STREQ(to->GetFilename(), "");
    EXPECT_EQ(to->GetNumTracks(), 3);
    EXPECT_TRUE(to->IsAmbient());
    EXPECT_TRUE(to->IsStreaming());
    EXPECT_TRUE(to->IsLooping());
    EXPECT_EQ(to->GetPriority(), 7);
    EXPECT_FLOAT_EQ(to->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(to->GetTransform().pos_component().z, 3.0f);
    EXPECT_FLOAT_EQ(to->GetVelocity().y, 5.0f);
    EXPECT_FLOAT_EQ(to->GetMinDist(), 2.0f);
    EXPECT_FLOAT_EQ(to->GetMaxDist(), 20.0f);
    EXPECT_FLOAT_EQ(to->GetInsideConeAngle(), 30.0f);
    EXPECT_FLOAT_EQ(to->GetOutsideConeAngle(), 60.0f);
    EXPECT_FLOAT_EQ(to->GetConeOutsideVolume(), 0.1f);
    EXPECT_EQ(to->GetCategory(), nAudioServer3::Music);
}
