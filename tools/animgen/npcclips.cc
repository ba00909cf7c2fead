#include "npcclips.h"
#include "humanoidclips.h"
#include <string>

namespace {

// animation event kinds
const int kFire = 0;
const int kSound = 3;

}  // namespace

nArray<nAnimGroup> NpcClips::Build(const HumanoidRig& rig)
{
    const nArray<nAnimGroup> all = HumanoidClips(rig).Build();
    nArray<nAnimGroup> clips;
    for (const char* name : {"idle", "walk", "run", "turn_l", "turn_r", "attack", "hit", "death", "death2", "talk"})
        for (int i = 0; i < all.Size(); ++i)
            if (std::string(name) == all[i].GetName())
                clips.Append(all[i]);
    return clips;
}

// Events sit well inside their clips: one is lost when a frame steps over a run's end.
MixerFileWriter::Extras NpcClips::Extras()
{
    MixerFileWriter::Extras extras;
    extras["attack"] = {true, {{0.15f, kFire, "gun"}}};
    extras["hit"] = {true, {{0.02f, kSound, "hurt"}}};
    extras["death"] = {false, {{0.05f, kSound, "death"}}};
    extras["walk"] = {false, {{0.1f, kSound, "step"}, {0.6f, kSound, "step"}}};
    return extras;
}
