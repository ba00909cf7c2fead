#ifndef MIXERFILEWRITER_H
#define MIXERFILEWRITER_H
// Writes the animation mixer object file of a rig: its joint table and one
// memory timeline per clip, looping when the clip repeats, every bone enabled.
#include "anim/nanimgroup.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include <map>
#include <string>
#include <vector>

class MixerFileWriter
{
public:
    // An animation event: at that time of the clip, of that kind, naming a
    // holder, sound or command.
    struct Event
    {
        float time;
        int kind;
        std::string name;
    };
    // What a timeline of some name does beyond its clip: play once even when
    // the clip repeats, and fire events.
    struct TimelineExtras
    {
        bool once = false;
        std::vector<Event> events;
    };
    typedef std::map<std::string, TimelineExtras> Extras;

    // Clip i plays group i of animFile; each alias is one more timeline
    // playing the group of the clip it names.
    static std::string Write(const HumanoidRig& rig, const nArray<nAnimGroup>& clips,
                             const HumanoidClips::Aliases& aliases, const char* animFile,
                             const Extras& extras = Extras());

private:
    static void WriteTimeline(const HumanoidRig& rig, const std::string& name, const nAnimGroup& clip, int group,
                              const char* animFile, const Extras& extras, std::string& out);
};

#endif
