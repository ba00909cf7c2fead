// The other characters' mixer: a timeline for each track of the actors'
// editor, attacks and deaths that end, and the events that make an attack
// shoot and a hit sound, well inside their clips.
#include "mixerfilewriter.h"
#include "npcclips.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The commands of one timeline of the mixer's text.
std::string Timeline(const std::string& mixer, const std::string& name)
{
    const size_t from = mixer.find("new('nmemoryanimtimeline', '" + name + "')");
    if (from == std::string::npos)
        return std::string();
    return mixer.substr(from, mixer.find("sel('..')", from) - from);
}

float Duration(const nArray<nAnimGroup>& clips, const char* name)
{
    for (int i = 0; i < clips.Size(); ++i)
        if (std::string(name) == clips[i].GetName())
            return clips[i].GetDuration();
    return 0.0f;
}

}  // namespace

TEST(AnimNpcTest, EveryActorTrackHasATimelineAndAttacksShootOnceInsideTheClip)
{
    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = NpcClips::Build(rig);
    const std::string mixer = MixerFileWriter::Write(rig, clips, {}, "animations:npc/npc.anim", NpcClips::Extras());
    for (const char* track : {"idle", "walk", "turn_l", "turn_r", "attack", "hit", "death", "death2", "talk"})
        EXPECT_FALSE(Timeline(mixer, track).empty()) << track;

    struct Case
    {
        const char* timeline;
        bool loops;
        const char* event;  // the event's kind and name as written, or none
    };
    const Case cases[] = {{"idle", true, nullptr},
                          {"walk", true, ", 3, 'step')"},
                          {"attack", false, ", 0, 'gun')"},
                          {"hit", false, ", 3, 'hurt')"},
                          {"death", false, ", 3, 'death')"}};
    for (const Case& c : cases) {
        const std::string timeline = Timeline(mixer, c.timeline);
        EXPECT_NE(timeline.find(c.loops ? "call('setloop', true, 0)" : "call('setloop', false, 0)"), std::string::npos)
            << c.timeline;
        if (!c.event) {
            EXPECT_EQ(timeline.find("beginevents"), std::string::npos) << c.timeline;
            continue;
        }
        const size_t at = timeline.find(c.event);
        ASSERT_NE(at, std::string::npos) << c.timeline;
        const size_t time = timeline.rfind(", ", at - 1);
        const float seconds = std::stof(timeline.substr(time + 2));
        EXPECT_GT(seconds, 0.0f) << c.timeline;
        EXPECT_LT(seconds, 0.8f * Duration(clips, c.timeline)) << c.timeline;
    }
}
