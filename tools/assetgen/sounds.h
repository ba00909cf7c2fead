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

}

#endif
