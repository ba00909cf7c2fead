#ifndef MIXERFILEWRITER_H
#define MIXERFILEWRITER_H
// Writes the animation mixer object file of a rig: its joint table and one
// memory timeline per clip, looping when the clip repeats, every bone enabled.
#include "anim/nanimgroup.h"
#include "humanoidrig.h"
#include <string>

class MixerFileWriter
{
public:
    // Clip i plays group i of animFile.
    static std::string Write(const HumanoidRig& rig, const nArray<nAnimGroup>& clips, const char* animFile);

private:
    static void WriteTimeline(const HumanoidRig& rig, const nAnimGroup& clip, int group, const char* animFile,
                              std::string& out);
};

#endif
