#ifndef ASSETGEN_SYNTH_H
#define ASSETGEN_SYNTH_H

#include <random>
#include <vector>

// Small pieces shared by the sound and music generators.
namespace synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(double note);
// White noise in [-1, 1]; a fixed-seed engine keeps the output repeatable.
float Noise(std::minstd_rand& rng);
// Attack ramp of the given length, then exponential decay with time constant tau.
double Strike(double t, double attack, double tau);
// Scales the samples so the loudest one has the given magnitude.
void Normalize(std::vector<float>& samples, float peak);
// Number of sample frames in a duration.
int Frames(double seconds);

}

#endif
