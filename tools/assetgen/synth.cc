/*
 * Pitch, noise, envelope and level helpers on plain numbers and sample vectors, with no state of
 * their own beyond the random engine the caller passes in.
 */
#include "assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

double MidiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Noise(std::minstd_rand& rng)
{
    return static_cast<float>(rng() - rng.min()) / static_cast<float>(rng.max() - rng.min()) * 2.0f - 1.0f;
}

double Strike(double t, double attack, double tau)
{
    if (t < 0.0)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

void Normalize(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // An empty or all-zero buffer has no peak to scale by, so it stays as it is instead of being
    // divided by zero.
    if (loudest == 0.0f)
        return;
    for (float& s : samples)
        s *= peak / loudest;
}

int Frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

}
