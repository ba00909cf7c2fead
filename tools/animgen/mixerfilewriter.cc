/*
 * Writes a script that rebuilds an animation mixer: first the joint table, then the names of the
 * timelines, then each timeline as an object of its own. Clips come first and aliases after them,
 * in the same order in both passes. A timeline refers to its clip by index, so the array passed in
 * must be the one, in the same order, that was written to the animation file.
 */
#include "mixerfilewriter.h"
#include "kernel/nlog.h"
#include "kernel/nstring.h"

// The first clip of that name wins; -1 means there is none.
static int FindClip(const nArray<nAnimGroup>& clips, const std::string& name)
{
    for (int i = 0; i < clips.Size(); ++i)
        if (name == clips[i].GetName())
            return i;
    return -1;
}

std::string MixerFileWriter::Write(const HumanoidRig& rig, const nArray<nAnimGroup>& clips,
                                   const HumanoidClips::Aliases& aliases, const char* animFile,
                                   const Extras& extras)
{
    std::string out = "-- $parser:nluaserver$ $class:nanimmixer$\n";
    out += nString::Printf("call('beginjoints', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i) {
        const HumanoidRig::Joint& j = rig.GetJoint(i);
        // Nine significant digits are enough to read the same float back. The three ones are the
        // scale.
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
        WriteTimeline(rig, clips[i].GetName(), clips[i], i, animFile, extras, out);
    for (const auto& alias : aliases) {
        const int group = FindClip(clips, alias.second);
        // An alias must name a clip from the list; a misspelled one stops the tool here instead of
        // writing a timeline with index -1.
        n_assert(group >= 0);
        WriteTimeline(rig, alias.first, clips[group], group, animFile, extras, out);
    }
    return out;
}

void MixerFileWriter::WriteTimeline(const HumanoidRig& rig, const std::string& name, const nAnimGroup& clip, int group,
                                    const char* animFile, const Extras& extras, std::string& out)
{
    // Looked up by the timeline's name, not the clip's, so an alias doesn't inherit anything:
    // "shoot" plays the attack clip without the events listed for "attack". No entry means no
    // events and looping as the clip says.
    const auto found = extras.find(name);
    const TimelineExtras extra = found == extras.end() ? TimelineExtras() : found->second;
    out += "new('nmemoryanimtimeline', '" + name + "')\n";
    out += "sel('" + name + "')\n";
    // a clip played once holds its last pose to the end instead of fading out
    const bool repeats = clip.GetLoopType() == nAnimGroup::Repeat && !extra.once;
    out += nString::Printf("call('setloop', %s, 0)\n", repeats ? "true" : "false").Std();
    out += nString::Printf("call('setfadein', 4)\ncall('setfadeout', %d)\n", repeats ? 4 : 0).Std();
    out += "call('settimescale', 1)\ncall('setidealblendweight', 1)\n";
    if (!extra.events.empty()) {
        out += nString::Printf("call('beginevents', %d)\n", int(extra.events.size())).Std();
        for (size_t i = 0; i < extra.events.size(); ++i) {
            const Event& e = extra.events[i];
            out += nString::Printf("call('setevent', %d, %.9g, %d, '%s')\n", int(i), double(e.time), e.kind,
                                   e.name.c_str()).Std();
        }
        out += "call('endevents')\n";
    }
    out += nString::Printf("call('setanim', '%s')\n", animFile).Std();
    out += nString::Printf("call('setanimstate', %d)\n", group).Std();
    out += nString::Printf("call('beginbones', %d)\n", rig.GetNumJoints()).Std();
    for (int i = 0; i < rig.GetNumJoints(); ++i)
        out += nString::Printf("call('setboneenabled', %d, true)\n", i).Std();
    out += "call('endbones')\n";
    // Goes back up to the mixer, so that the next timeline becomes its child and not a child of
    // this one.
    out += "sel('..')\n";
}
