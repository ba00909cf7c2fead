#ifndef NPCCLIPS_H
#define NPCCLIPS_H
// The clips of the demo's other characters (guards, scouts, the brute, the
// monk and the trader): the humanoid's own moves, with the events that make
// an attack shoot, and hits and deaths sound. Every character of this rig
// names its gun holder "gun" and its sounds "step", "hurt" and "death".
#include "anim/nanimgroup.h"
#include "humanoidrig.h"
#include "mixerfilewriter.h"

class NpcClips
{
public:
    // idle, walk, run, turn_l, turn_r, attack, hit, death, death2, talk.
    static nArray<nAnimGroup> Build(const HumanoidRig& rig);
    // Attacks and hits play once, so the brain hears when an attack ends.
    static MixerFileWriter::Extras Extras();
};

#endif
