#include "mixerfilewriter.h"
#include "kernel/nlog.h"
#include "kernel/nstring.h"

static int FindClip(const nArray<nAnimGroup>& clips, const std::string& name)
{
    for (int i = 0; i < clips.Size(); ++i)
        if (name == clips[i].GetName())
            return i;
    return -1;
}

std::string MixerFileWriter::Write(const HumanoidRig& rig, const nArray<nAnimGroup>& clips,
                                   const HumanoidClips::Aliases& aliases, const char* animFile,
                                   const std::vector<HumanoidClips::Event>& events)
{
    std::string out = "-- $parser:nluaserver$ $class:nanimmixer$\n";
    out += nString::Printf("call('beginjoints', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i) {
        const HumanoidRig::Joint& j = rig.GetJoint(i);
        out += nString::Printf("call('setjoint', %d, %d, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, 1, 1, 1, '%s')\n",
                               i, j.parent, double(j.offset.x), double(j.offset.y), double(j.offset.z),
                               double(j.rotation.x), double(j.rotation.y), double(j.rotation.z),
                               double(j.rotation.w), j.name.c_str()).Std();
    }
    out += "call('endjoints')\n";
    for (const nAnimGroup& clip : clips)
        out += nString::Printf("call('addtimeline', '%s')\n", clip.GetName()).Std();
    for (const auto& alias : aliases)
        out += "call('addtimeline', '" + alias.first + "')\n";
    for (int i = 0; i < clips.Size(); ++i)
        WriteTimeline(rig, clips[i].GetName(), clips[i], i, animFile, events, out);
    for (const auto& alias : aliases) {
        const int group = FindClip(clips, alias.second);
        n_assert(group >= 0);
        WriteTimeline(rig, alias.first, clips[group], group, animFile, events, out);
    }
    return out;
}

void MixerFileWriter::WriteTimeline(const HumanoidRig& rig, const std::string& name, const nAnimGroup& clip, int group,
                                    const char* animFile, const std::vector<HumanoidClips::Event>& events,
                                    std::string& out)
{
    out += "new('nmemoryanimtimeline', '" + name + "')\n";
    out += "sel('" + name + "')\n";
    // a clip played once holds its last pose to the end instead of fading
    // out, unless it is one of the hero's hand actions
    const bool repeats = clip.GetLoopType() == nAnimGroup::Repeat;
    const bool fades = repeats || HumanoidClips::FadesOut(name);
    out += nString::Printf("call('setloop', %s, 0)\n", repeats ? "true" : "false").Std();
    out += nString::Printf("call('setfadein', 4)\ncall('setfadeout', %d)\n", fades ? 4 : 0).Std();
    out += "call('settimescale', 1)\ncall('setidealblendweight', 1)\n";
    out += nString::Printf("call('setanim', '%s')\n", animFile).Std();
    out += nString::Printf("call('setanimstate', %d)\n", group).Std();
    out += nString::Printf("call('beginbones', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i)
        out += nString::Printf("call('setboneenabled', %d, true)\n", i).Std();
    out += "call('endbones')\n";
    int count = 0;
    for (const HumanoidClips::Event& event : events)
        count += event.timeline == name;
    if (count > 0) {
        out += nString::Printf("call('beginevents', %d)\n", count).Std();
        int index = 0;
        for (const HumanoidClips::Event& event : events)
            if (event.timeline == name)
                out += nString::Printf("call('setevent', %d, %.9g, %d, '%s')\n", index++, double(event.time), event.kind,
                                       event.name.c_str()).Std();
        out += "call('endevents')\n";
    }
    out += "sel('..')\n";
}
