#ifndef RPG_HIT_H
#define RPG_HIT_H
// One queued hit. A hit whose attacker or victim has been deleted is dropped.
#include "rpgcore/RPG_Agent.h"
#include "kernel/nref.h"

struct RPG_Hit
{
    bool processed = false;
    nRef<RPG_Agent> attacker;
    nRef<RPG_Agent> victim;
    // Explosions: the victim's distance from the centre in metres;
    // projectiles: the speed at contact in m/s; guns: unused.
    float value = 0.0f;
};

#endif
