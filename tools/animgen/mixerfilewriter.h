#ifndef MIXERFILEWRITER_H
#define MIXERFILEWRITER_H
// Writes the animation mixer object file of a rig: its joint table and one
// memory timeline per clip, looping when the clip repeats, every bone enabled.
#include "anim/nanimgroup.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include <string>

class MixerFileWriter
{
public:
    // Clip i plays group i of animFile; each alias is one more timeline
    // playing the group of the clip it names.
    static std::string Write(const HumanoidRig& rig, const nArray<nAnimGroup>& clips,
                             const HumanoidClips::Aliases& aliases, const char* animFile,
                             const std::vector<HumanoidClips::Event>& events = {});

private:
    static void WriteTimeline(const HumanoidRig& rig, const std::string& name, const nAnimGroup& clip, int group,
                              const char* animFile, const std::vector<HumanoidClips::Event>& events,
                              std::string& out);
};

#endif
