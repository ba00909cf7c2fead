// Sound blocks, the sound space with its music playlist, and sound agents,
// on the null audio backend, where a sound plays for its real length.
#include "level_fixture.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Sound.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_SND_Space.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include <cstdlib>
#include <vector>

namespace {

// The closing sel('..') goes back to the parent, so blocks can be joined as siblings; without it
// the next block would land inside this one. As keys may itself hold blocks, they also nest.
std::string block(const std::string& name, const std::string& keys)
{
    return "new('zrvprmsound', '" + name + "') sel('" + name + "') " + keys + "sel('..') ";
}
std::string container(const std::string& children) { return block("sound", children); }
std::string text(const char* key, const std::string& value)
{
    return std::string("call('setparamstring', '") + key + "', '" + value + "') ";
}
std::string number(const char* key, float value)
{
    return std::string("call('setparamfloat', '") + key + "', " + std::to_string(value) + ") ";
}
std::string on(const char* key) { return std::string("call('setparambool', '") + key + "', true) "; }

const std::string knock = text("sound", "sounds:props/knock.wav");  // 0.45 s
const std::string hum = text("sound", "sounds:ambient/hum.wav");     // 4 s
const std::string beep = text("sound", "sounds:system/default.wav"); // 0.25 s

// Frames of a step until a pause has run out, counted as the space counts.
int framesToRunOut(double pause, double step)
{
    // Subtracts step by step instead of dividing, so rounding builds up as in a running countdown.
    // At least one frame is counted, and a pause that reaches exactly zero has run out: 1.0 with
    // step 0.5 gives 2, and 1.2 gives 3 (0.7, 0.2, -0.3).
    int count = 0;
    do {
        pause -= step;
        count++;
    } while (pause > 0.0);
    return count;
}

}  // namespace

class SoundTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The order of the blocks fixes the indices used with the agent: 0 is the knock that waits
        // for play, 1 the looping hum and 2 the short beep, the last two starting by themselves.
        writePrototype("modes", container(block("knock", knock + text("start", "demand")) +
                                          block("hum", hum + text("start", "beginning") + on("loop") + number("volume", 0.6f)) +
                                          block("beep", beep + text("start", "beginning"))));
    }

    static ZRV_SND_Agent* agentOf(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_SND_Agent*>(object->getSoundAgent());
    }
    ZRV_SND_Space* space() { return level->getSoundSpace(); }
    // The sound block of the creator the object makes of itself, or null.
    ZRV_PRM_Parameters* storedBlock(ZRV_GO_GameObject* object)
    {
        nKernelServer* ks = nKernelServer::Instance();
        // Each object gets a node of its own under /test_out, so the creators of two objects do
        // not share a parent. The callers use the returned block as a plain pointer and do not
        // release it.
        nCwdGuard guard(ks->New("nroot", nString::Printf("/test_out/%s", object->GetName()).Get()));
        ZRV_PRM_Creator* creator = object->createCreator();
        // Null means either that there is no creator or that the creator has no sound block;
        // callers cannot tell which.
        return creator ? static_cast<ZRV_PRM_Parameters*>(creator->Find("sound")) : nullptr;
    }
};

TEST_F(SoundTest, BlocksMakeSoundsOfTheirKind)
{
    writePrototype("kinds", container(block("contact", knock + text("start", "contact")) +
                                      block("tune", text("type", "music") + text("sound", "sounds:music/yard.ogg") + on("stream")) +
                                      block("lost", text("sound", "sounds:nothing.wav")) +
                                      block("quiet", knock + number("volume", 0.3f) + on("loop") + number("distance1", 3) +
                                                         number("distance2", 9))));
    ZRV_SND_Agent* agent = agentOf(place("kinds", "kinds"));
    ASSERT_EQ(agent->getSoundsNumber(), 4);
    EXPECT_EQ(agent->getSoundIndexByName("tune"), 1);
    EXPECT_EQ(agent->getSoundIndexByName("sound"), -1);
    nSound3* contact = agent->getSound(0);
    EXPECT_FALSE(contact->IsAmbient());
    EXPECT_EQ(contact->GetCategory(), nAudioServer3::Effect);
    nSound3* tune = agent->getSound(1);
    EXPECT_TRUE(tune->IsAmbient());
    EXPECT_EQ(tune->GetCategory(), nAudioServer3::Music);
    EXPECT_TRUE(tune->IsStreaming());
    // A file that cannot be found does not fail the load: the default sound takes its place and
    // the block keeps its index.
    EXPECT_STREQ(agent->getSound(2)->GetFilename(), "sounds:system/default.wav");
    nSound3* quiet = agent->getSound(3);
    EXPECT_FLOAT_EQ(quiet->GetVolume(), 0.3f);
    EXPECT_TRUE(agent->isLooping(3));
    EXPECT_FLOAT_EQ(quiet->GetMinDist(), 3.0f);
    EXPECT_FLOAT_EQ(quiet->GetMaxDist(), 9.0f);
    // the container itself holds no sound
    auto* sounds = static_cast<ZRV_PRM_Sound*>(level->findGameObject("kinds")->getPrototype()->getSoundParams());
    EXPECT_FALSE(sounds->isLoaded());
    EXPECT_EQ(sounds->getSound(), nullptr);
    EXPECT_TRUE(static_cast<ZRV_PRM_Sound*>(sounds->GetHead())->isLoaded());

    // a start word that init does not know, a type word that load does not know
    writePrototype("badstart", block("sound", knock + text("start", "later")));
    writePrototype("badtype", block("sound", knock + text("type", "loud")));
    for (const char* name : {"badstart", "badtype"}) {
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_bad"));
        auto* creator = static_cast<ZRV_PRM_Creator*>(nKernelServer::Instance()->NewNoFail("zrvprmcreator", name));
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(nString::Printf("prototypes:%s.n2", name).Get()));
        EXPECT_FALSE(level->addGameObjects(creator, nullptr)) << name;
    }
}

TEST_F(SoundTest, SoundsStartByTheirModeAndPlayForTheirRealLength)
{
    ZRV_SND_Agent* agent = agentOf(place("modes", "modes"));
    // Index -1 addresses the agent's sounds together. Placing alone starts nothing; the two
    // "beginning" sounds start during the first frame.
    EXPECT_FALSE(agent->isPlaying(-1));
    frames(1, 0.1);
    EXPECT_FALSE(agent->isPlaying(0));
    EXPECT_TRUE(agent->isPlaying(1));
    EXPECT_TRUE(agent->isPlaying(2));
    frames(3, 0.1);
    EXPECT_FALSE(agent->isPlaying(2));
    EXPECT_TRUE(agent->isPlaying(1));
    // the block's volume holds while the space keeps the sound up to date
    EXPECT_FLOAT_EQ(agent->getSound(1)->GetVolume(), 0.6f);
    EXPECT_FLOAT_EQ(nAudioServer3::Instance()->GetEffectiveVolume(agent->getSound(1)),
                    0.6f * nAudioServer3::Instance()->GetMasterVolume(nAudioServer3::Effect));

    // The call only leaves a request: the knock is still silent right after it and sounds once the
    // next frame has run.
    ASSERT_TRUE(lua("lookup('/run/default_level/sound/agents/modes'):play(0)"));
    EXPECT_FALSE(agent->isPlaying(0));
    frames(1, 0.1);
    EXPECT_TRUE(agent->isPlaying(0));
    // After 0.3 s more the 0.45 s knock still sounds; two further frames make it at least 0.5 s,
    // and it has ended.
    frames(3, 0.1);
    EXPECT_TRUE(agent->isPlaying(0));
    frames(2, 0.1);
    EXPECT_FALSE(agent->isPlaying(0));

    agent->play(-1);
    frames(1, 0.1);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(agent->isPlaying(i)) << i;
    agent->stop(-1);
    EXPECT_FALSE(agent->isPlaying(-1));
    // Stopping before the next frame also drops the waiting request, so that frame starts nothing.
    agent->play(0);
    agent->stop(0);
    frames(1, 0.1);
    EXPECT_FALSE(agent->isPlaying(0));
}

// The expected rows fit a count that a collision raises, up to 6, and a free update lowers, the
// sound playing when a collision finds it at zero. In "CCC--C--C" the count runs 1, 2, 3, 2, 1, 2,
// 1, 0, 1, so only the first and last C play. Ten collisions leave it at 6: six free updates reach
// zero, while five leave 1 and the next C stays silent.
TEST_F(SoundTest, TheContactSoundPlaysAgainOnlyAfterCollisionFreeUpdates)
{
    // not "crate": the demo's own crate prototype is loaded already
    writePrototype("knocker", block("sound", knock + text("start", "contact")));
    ZRV_SND_Agent* agent = agentOf(place("knocker", "knocker"));
    // collided (C) or not (-) per update, and whether the sound then plays
    const struct { const char* updates; const char* plays; } cases[] = {
        {"CCC--C--C", "100000001"},
        {"CCCCCCCCCC------C", "10000000000000001"},
        {"CCCCCCCCCC-----C", "1000000000000000"},
    };
    for (const auto& c : cases) {
        for (int i = 0; c.updates[i]; i++) {
            // Without this the 0.45 s knock of an earlier update could still be sounding and would
            // pass for a new start.
            agent->stop(0);
            if (c.updates[i] == 'C')
                agent->triggerContactSound(true);
            else
                agent->triggerContactSound(false);
            frames(1);
            EXPECT_EQ(agent->isPlaying(0), c.plays[i] == '1') << c.updates << " at " << i;
        }
        // Six free updates bring the count back to zero from its highest value, so the first C of
        // the next case plays again.
        for (int i = 0; i < 6; i++)
            agent->triggerContactSound(false);
    }
}

TEST_F(SoundTest, ASecondContactSoundIsFatal)
{
    // The threadsafe style runs the test anew in a child process rather than going on from a bare
    // fork, which matters once threads are running. The exit happens in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writePrototype("twice", container(block("a", knock + text("start", "contact")) + block("b", knock + text("start", "contact"))));
    EXPECT_EXIT(place("twice", "twice"), ::testing::ExitedWithCode(1), "m_i_contact_sound < 0");
}

TEST_F(SoundTest, MusicPlaysThePlaylistWithRandomPausesBetweenTracks)
{
    ZRV_SND_Space* s = space();
    s->clearMusicFiles();
    s->addMusicFile("sounds:system/default.wav");
    s->addMusicFile("sounds:props/knock.wav");
    const double step = 0.5;
    // the hero's hands draw random numbers while they decide; dead, they do not
    static_cast<ZRV_GO_Actor*>(level->getHero())->die();
    // Seeding again with the same value after drawing the expected pauses makes the space draw the
    // same numbers, provided nothing else calls rand in between. Pauses lie between 0.6 and 60
    // seconds: a remainder of 24 gives 25 * 0.01 * 60 = 15.
    srand(11);
    std::vector<double> pauses;
    for (int i = 0; i < 3; i++)
        pauses.push_back((rand() % 100 + 1) * 0.01 * 60.0);
    srand(11);

    const char* const order[] = {"sounds:system/default.wav", "sounds:props/knock.wav", "sounds:system/default.wav"};
    frames(1, step);
    for (int track = 0; track < 3; track++) {
        ASSERT_NE(s->getMusic(), nullptr);
        EXPECT_STREQ(s->getMusic()->GetFilename(), order[track]);
        // The pause is drawn when the track starts, and the starting frame takes nothing off it,
        // so it is still whole here.
        EXPECT_DOUBLE_EQ(s->getPauseCountdown(), pauses[track]);
        if (track == 2)
            break;
        // each track is shorter than a step: the silence begins at the next frame
        const int silent = framesToRunOut(pauses[track], step);
        // Stops one frame short: the countdown is above zero and getMusic still returns the
        // finished track. The single frame after the checks starts the next track and draws its
        // pause.
        frames(silent - 1, step);
        EXPECT_STREQ(s->getMusic()->GetFilename(), order[track]);
        EXPECT_GT(s->getPauseCountdown(), 0.0);
        frames(1, step);
    }
}

TEST_F(SoundTest, AMissingTrackIsSkippedAfterItsPauseAndNoPlaylistPlaysNothing)
{
    ZRV_SND_Space* s = space();
    s->clearMusicFiles();
    frames(3);
    EXPECT_EQ(s->getMusic(), nullptr);
    EXPECT_EQ(s->getPauseCountdown(), 0.0);

    s->addMusicFile("sounds:music/missing.ogg");
    s->addMusicFile("sounds:system/default.wav");
    srand(5);
    const double pause = (rand() % 100 + 1) * 0.01 * 60.0;
    srand(5);
    frames(1, 1.0);
    // The missing file gives no music object, yet its pause is drawn and has to run out before the
    // next file is tried.
    EXPECT_EQ(s->getMusic(), nullptr);
    EXPECT_DOUBLE_EQ(s->getPauseCountdown(), pause);
    frames(framesToRunOut(pause, 1.0), 1.0);
    ASSERT_NE(s->getMusic(), nullptr);
    EXPECT_STREQ(s->getMusic()->GetFilename(), "sounds:system/default.wav");
    EXPECT_STREQ(s->getMusicFile(0).Get(), "sounds:music/missing.ogg");
    EXPECT_EQ(s->getMusicFilesNumber(), 2);
}

TEST_F(SoundTest, FreezingHaltsTheSoundsAndUnfreezingStartsThemAgain)
{
    ZRV_SND_Agent* agent = agentOf(place("modes", "modes"));
    frames(4, 0.1);
    ASSERT_TRUE(agent->isPlaying(1));
    ASSERT_FALSE(agent->isPlaying(2));
    nSound3* music = space()->getMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_STREQ(music->GetFilename(), "sounds:music/yard.ogg");
    ASSERT_TRUE(music->IsPlaying());

    // Freezing silences agent and music at once, and frames run meanwhile do not bring them back.
    // After unfreezing, the music plays without waiting for a frame.
    level->freeze();
    EXPECT_FALSE(agent->isPlaying(1));
    EXPECT_FALSE(music->IsPlaying());
    frames(5, 0.1);
    EXPECT_FALSE(agent->isPlaying(1));
    EXPECT_EQ(space()->getMusic(), music);

    level->unfreeze();
    EXPECT_TRUE(music->IsPlaying());
    frames(1, 0.1);
    EXPECT_TRUE(agent->isPlaying(1));
    // a sound that had ended before the freeze stays silent
    EXPECT_FALSE(agent->isPlaying(2));
}

TEST_F(SoundTest, TheListenerComesFromTheActiveCamera)
{
    ASSERT_TRUE(level->activateCamera("camera"));
    frames(1);
    const matrix44& ears = nAudioServer3::Instance()->GetListener().GetTransform();
    const matrix44& camera = level->getActiveCamera()->getTransformation();
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_FLOAT_EQ(ears.m[r][c], camera.m[r][c]);
    // Two untouched matrices would match each other as well, so one known value is checked: row 3
    // holds the translation, and its z is 8.
    EXPECT_FLOAT_EQ(ears.m[3][2], 8.0f);
}

TEST_F(SoundTest, ASavedLevelPlaysAgainTheSoundsThatWerePlaying)
{
    writePrototype("pair", container(block("knock", knock) + block("hum", hum + on("loop"))));
    writePrototype("single", container(block("hum", hum + on("loop"))));
    writePrototype("self", block("sound", hum + on("loop") + text("start", "beginning")));
    agentOf(place("pair", "pair"))->play(1);
    agentOf(place("single", "single"))->play(0);
    place("self", "self");
    frames(1);

    ZRV_PRM_Parameters* pair = storedBlock(level->findGameObject("pair"));
    ASSERT_NE(pair, nullptr);
    auto* knockBlock = static_cast<ZRV_PRM_Parameters*>(pair->Find("knock"));
    auto* humBlock = static_cast<ZRV_PRM_Parameters*>(pair->Find("hum"));
    ASSERT_TRUE(knockBlock && humBlock);
    // The state is written only for the sound that plays: the silent knock lacks the parameter
    // altogether instead of holding false.
    EXPECT_FALSE(knockBlock->isParam(ZRV_PRM_Parameters::P_STATE));
    EXPECT_TRUE(humBlock->getParam(ZRV_PRM_Parameters::P_STATE).getBool());
    // one sound of a container is written inside a container as well
    ZRV_PRM_Parameters* single = storedBlock(level->findGameObject("single"));
    ASSERT_NE(single, nullptr);
    ASSERT_NE(single->Find("hum"), nullptr);
    // The hum of "self" plays too, but no sound block is stored for it; the start word in its
    // prototype starts it again after loading.
    EXPECT_EQ(storedBlock(level->findGameObject("self")), nullptr);

    ASSERT_TRUE(level->SaveAs("levels:sounds.n2"));
    ASSERT_TRUE(game->activateLevelNow("levels:sounds.n2"));
    // The helper space() reads this member, so it must point to the newly loaded level. Agents are
    // looked up again by name for the same reason.
    level = game->getActiveLevel();
    frames(1);
    EXPECT_TRUE(agentOf(level->findGameObject("single"))->isPlaying(0));
    EXPECT_TRUE(agentOf(level->findGameObject("pair"))->isPlaying(1));
    EXPECT_FALSE(agentOf(level->findGameObject("pair"))->isPlaying(0));
    EXPECT_TRUE(agentOf(level->findGameObject("self"))->isPlaying(0));
    EXPECT_EQ(space()->getMusicFilesNumber(), 2);
}
