#include "mixerfilewriter.h"
#include "kernel/nstring.h"

std::string MixerFileWriter::Write(const HumanoidRig& rig, const std::vector<std::string>& clips, const char* animFile)
{
    std::string out = "-- $parser:nluaserver$ $class:nanimmixer$\n";
    out += nString::Printf("call('beginjoints', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i) {
        const HumanoidRig::Joint& j = rig.GetJoint(i);
        out += nString::Printf("call('setjoint', %d, %d, %.9g, %.9g, %.9g, 0, 0, 0, 1, 1, 1, 1, '%s')\n", i, j.parent,
                               double(j.offset.x), double(j.offset.y), double(j.offset.z), j.name.c_str()).Std();
    }
    out += "call('endjoints')\n";
    for (const std::string& clip : clips)
        out += "call('addtimeline', '" + clip + "')\n";
    for (size_t i = 0; i < clips.size(); ++i)
        WriteTimeline(rig, clips[i], int(i), animFile, out);
    return out;
}

void MixerFileWriter::WriteTimeline(const HumanoidRig& rig, const std::string& clip, int group, const char* animFile,
                                    std::string& out)
{
    out += "new('nmemoryanimtimeline', '" + clip + "')\n";
    out += "sel('" + clip + "')\n";
    out += "call('setloop', true, 0)\n"
           "call('setfadein', 4)\n"
           "call('setfadeout', 4)\n"
           "call('settimescale', 1)\n"
           "call('setidealblendweight', 1)\n";
    out += nString::Printf("call('setanim', '%s')\n", animFile).Std();
    out += nString::Printf("call('setanimstate', %d)\n", group).Std();
    out += nString::Printf("call('beginbones', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i)
        out += nString::Printf("call('setboneenabled', %d, true)\n", i).Std();
    out += "call('endbones')\n";
    out += "sel('..')\n";
}
