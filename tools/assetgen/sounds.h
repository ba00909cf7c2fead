#ifndef ASSETGEN_SOUNDS_H
#define ASSETGEN_SOUNDS_H

#include <vector>

// The demo's sound effects: mono, synth::kRate samples per second, floats in [-1, 1].
// Mono, so the sound server can place them in space.
namespace sounds {

// "sounds:system/default.wav": a short neutral beep.
std::vector<float> Beep();
// A wooden thump for crates hitting things.
std::vector<float> Knock();
// A bright metallic clink for balls.
std::vector<float> Clink();
// A machine hum that loops without a seam: every partial completes whole
// cycles within the buffer.
std::vector<float> Hum();
// GUI sounds.
std::vector<float> MenuOver();
std::vector<float> MenuClick();
std::vector<float> SellDrag();
std::vector<float> SellDone();
std::vector<float> SellCancel();
// Characters: a footstep, a grunt when hurt, a falling cry.
std::vector<float> Step();
std::vector<float> Hurt();
std::vector<float> Death();
// Guns and what they do: a pistol and a rifle shot, a hammer's blow, a bullet
// striking, an exploding barrel.
std::vector<float> PistolShot();
std::vector<float> RifleShot();
std::vector<float> HammerBlow();
std::vector<float> Impact();
std::vector<float> Explosion();
// The level's machines: a gate sliding open and shut, a pressure plate, a
// console's chirp, an item picked up.
std::vector<float> GateOpen();
std::vector<float> GateClose();
std::vector<float> Plate();
std::vector<float> Console();
std::vector<float> Pickup();
// The hero's powers coming on and wearing off: cloaking, healing, the
// puppet and the shield; teleport's pull and stop time's fall.
std::vector<float> CloakOn();
std::vector<float> CloakOff();
std::vector<float> HealOn();
std::vector<float> HealOff();
std::vector<float> PuppetOn();
std::vector<float> PuppetOff();
std::vector<float> ShieldOn();
std::vector<float> ShieldOff();
std::vector<float> Teleport();
std::vector<float> StopTime();

}

#endif
