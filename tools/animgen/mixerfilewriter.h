#ifndef MIXERFILEWRITER_H
#define MIXERFILEWRITER_H
// Writes the animation mixer object file of a rig: its joint table and one
// looping memory timeline per clip, every bone enabled.
#include "humanoidrig.h"
#include <string>
#include <vector>

class MixerFileWriter
{
public:
    // Clip i plays group i of animFile.
    static std::string Write(const HumanoidRig& rig, const std::vector<std::string>& clips, const char* animFile);

private:
    static void WriteTimeline(const HumanoidRig& rig, const std::string& clip, int group, const char* animFile,
                              std::string& out);
};

#endif
