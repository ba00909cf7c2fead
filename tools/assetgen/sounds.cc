/*
 * Builds nearly all effects the same way: Silence makes a zeroed mono buffer that fixes the
 * length, AddGlide and AddTick add pitched and noisy layers to it, and Finish fades the end and
 * scales the result to a peak. Gains passed to the layers therefore only set the balance within a
 * sound, while the peak sets its final level. PowerCue wraps these steps for the powers. Hum fills
 * its buffer directly and skips the fade, because its end has to run into its start.
 */
#include "assetgen/sounds.h"

#include <cmath>

#include "assetgen/synth.h"

using synth::kRate;
using synth::kTwoPi;

namespace {

// A sine gliding exponentially from f0 to f1 under a struck envelope.
void AddGlide(std::vector<float>& out, double start, double f0, double f1, double tau, float gain)
{
    const int first = synth::Frames(start);
    // The glide lasts from its start to the end of the buffer, so changing a sound's length also
    // changes how fast its pitch moves.
    const double length = static_cast<double>(out.size() - first) / kRate;
    double phase = 0.0;
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / kRate;
        // Equal times cover equal musical intervals, so both frequencies must be above zero. A
        // glide from 140 to 60 Hz passes about 92 Hz halfway, not 100.
        double f = f0 * std::pow(f1 / f0, t / length);
        // Summing the phase keeps the wave continuous while f changes.
        phase += kTwoPi * f / kRate;
        out[i] += gain * static_cast<float>(std::sin(phase) * synth::Strike(t, 0.003, tau));
    }
}

// A short burst of low-passed noise: the hit's click. Lower smoothing is brighter.
void AddTick(std::vector<float>& out, double tau, float smoothing, float gain, unsigned seed)
{
    std::minstd_rand rng(seed);
    float low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        // Moves part of the way towards each new noise value: 0.85 moves 15 percent per sample,
        // and 0 would pass the noise through unchanged. Strong smoothing also makes the noise
        // quieter, which a higher gain can make up for.
        low += (synth::Noise(rng) - low) * (1.0f - smoothing);
        out[i] += gain * low * static_cast<float>(synth::Strike(static_cast<double>(i) / kRate, 0.0005, tau));
    }
}

// Fades the last part out so a sound never ends on a step.
void FadeTail(std::vector<float>& out, double seconds)
{
    const size_t n = static_cast<size_t>(synth::Frames(seconds));
    for (size_t i = 0; i < n && i < out.size(); ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / n;
}

// The fade comes before the scaling, so the peak is measured on what remains after it.
std::vector<float> Finish(std::vector<float> out, float peak)
{
    FadeTail(out, 0.01);
    synth::Normalize(out, peak);
    return out;
}

std::vector<float> Silence(double seconds)
{
    return std::vector<float>(synth::Frames(seconds), 0.0f);
}

// A power's cue: a glide with its fifth above and a shimmer an octave up.
// Rising for a power coming on, falling for one wearing off.
std::vector<float> PowerCue(double seconds, double f0, double f1, double tau)
{
    std::vector<float> out = Silence(seconds);
    AddGlide(out, 0.0, f0, f1, tau, 1.0f);
    AddGlide(out, 0.0, f0 * 1.5, f1 * 1.5, tau * 0.8, 0.4f);
    // Enters 0.02 seconds late, yet reaches its end pitch together with the other two, since each
    // glide runs to the end of the buffer.
    AddGlide(out, 0.02, f0 * 2.0, f1 * 2.0, tau * 0.5, 0.2f);
    return Finish(out, 0.5f);
}

}

namespace sounds {

std::vector<float> Beep()
{
    std::vector<float> out = Silence(0.25);
    AddGlide(out, 0.0, 880.0, 880.0, 0.12, 1.0f);
    // The octave above dies away twice as fast, so the beep starts bright and softens.
    AddGlide(out, 0.0, 1760.0, 1760.0, 0.06, 0.2f);
    return Finish(out, 0.5f);
}

std::vector<float> Knock()
{
    std::vector<float> out = Silence(0.45);
    AddGlide(out, 0.0, 140.0, 60.0, 0.08, 1.0f);
    AddGlide(out, 0.0, 310.0, 250.0, 0.035, 0.4f);
    // Heavy smoothing keeps the click dull, and its short decay leaves the low glide to carry the
    // rest.
    AddTick(out, 0.015, 0.85f, 1.5f, 7);
    return Finish(out, 0.9f);
}

std::vector<float> Clink()
{
    // Partials of a free bar: inharmonic ratios give the metallic colour.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    // Higher partials fade sooner, so the ring grows purer as it dies.
    const double taus[] = {0.25, 0.12, 0.06, 0.03};
    std::vector<float> out = Silence(0.6);
    // Equal start and end frequencies hold each partial steady. For k = 2 that is 1250 * 5.40 =
    // 6750 Hz at a gain of one third.
    for (int k = 0; k < 4; ++k)
        AddGlide(out, 0.0, 1250.0 * ratios[k], 1250.0 * ratios[k], taus[k], 1.0f / (k + 1));
    AddTick(out, 0.003, 0.2f, 0.5f, 11);
    return Finish(out, 0.7f);
}

std::vector<float> Hum()
{
    const double seconds = 4.0;
    const int n = synth::Frames(seconds);
    // Cycles per loop, not Hz, so each partial ends where it started.
    const int mains[] = {220, 221, 440, 660, 880};  // 55 Hz and a slow beat against it
    const float mainGain[] = {1.0f, 0.6f, 0.5f, 0.25f, 0.12f};
    std::minstd_rand rng(3);
    std::vector<int> air;
    std::vector<double> airPhase;
    for (int k = 0; k < 48; ++k) {
        air.push_back(1600 + static_cast<int>(rng() % 6400));  // 400 .. 2000 Hz
        // Scattered starting phases keep the 48 partials from peaking together at the start of the
        // loop.
        airPhase.push_back(kTwoPi * (rng() % 1000) / 1000.0);
    }
    std::vector<float> out(n);
    for (int i = 0; i < n; ++i) {
        // Divides by n, not n - 1: sample n would equal sample 0, so the last sample leads into
        // the first without repeating it.
        double loop = static_cast<double>(i) / n;  // 0 .. 1 over the loop
        double s = 0.0;
        for (int k = 0; k < 5; ++k)
            s += mainGain[k] * std::sin(kTwoPi * mains[k] * loop);
        // The swell needs whole cycles too, or the loop's ends would differ in level.
        s *= 1.0 + 0.15 * std::sin(kTwoPi * 2.0 * loop);  // two swells per loop
        for (size_t k = 0; k < air.size(); ++k)
            s += 0.02 * std::sin(kTwoPi * air[k] * loop + airPhase[k]);
        out[i] = static_cast<float>(s);
    }
    // Finish would fade the end and leave a gap at each repeat, so only the scaling is applied.
    synth::Normalize(out, 0.5f);
    return out;
}

std::vector<float> MenuOver()
{
    std::vector<float> out = Silence(0.06);
    AddGlide(out, 0.0, 1320.0, 1400.0, 0.02, 1.0f);
    return Finish(out, 0.3f);
}

std::vector<float> MenuClick()
{
    std::vector<float> out = Silence(0.08);
    AddGlide(out, 0.0, 2400.0, 1800.0, 0.015, 1.0f);
    AddTick(out, 0.004, 0.3f, 0.6f, 5);
    return Finish(out, 0.5f);
}

std::vector<float> SellDrag()
{
    std::vector<float> out = Silence(0.15);
    AddGlide(out, 0.0, 400.0, 800.0, 0.08, 1.0f);
    return Finish(out, 0.4f);
}

std::vector<float> SellDone()
{
    std::vector<float> out = Silence(0.4);
    AddGlide(out, 0.0, synth::MidiHz(84), synth::MidiHz(84), 0.08, 1.0f);  // C6
    // A fifth above the first note, entering while that one still rings.
    AddGlide(out, 0.09, synth::MidiHz(91), synth::MidiHz(91), 0.12, 1.0f);  // G6
    return Finish(out, 0.5f);
}

std::vector<float> SellCancel()
{
    std::vector<float> out = Silence(0.25);
    AddGlide(out, 0.0, 600.0, 300.0, 0.1, 1.0f);
    // Stays exactly an octave above the main glide all the way down, as both halve their frequency
    // over the same time.
    AddGlide(out, 0.0, 1200.0, 600.0, 0.05, 0.3f);
    return Finish(out, 0.4f);
}

std::vector<float> Step()
{
    std::vector<float> out = Silence(0.18);
    AddGlide(out, 0.0, 110.0, 70.0, 0.03, 0.6f);
    AddTick(out, 0.02, 0.9f, 1.2f, 21);
    return Finish(out, 0.5f);
}

std::vector<float> Hurt()
{
    std::vector<float> out = Silence(0.35);
    // The three layers start at 1, 2 and 3 times 240 Hz but end at 170, 330 and 500, slightly off
    // those ratios, which roughens the tone as it falls.
    AddGlide(out, 0.0, 240.0, 170.0, 0.12, 1.0f);
    AddGlide(out, 0.0, 480.0, 330.0, 0.08, 0.5f);
    AddGlide(out, 0.0, 720.0, 500.0, 0.05, 0.25f);
    return Finish(out, 0.7f);
}

std::vector<float> Death()
{
    std::vector<float> out = Silence(0.9);
    AddGlide(out, 0.0, 300.0, 90.0, 0.35, 1.0f);
    AddGlide(out, 0.0, 600.0, 180.0, 0.25, 0.45f);
    // Has only the last 0.35 seconds to fall from 90 to 50 Hz.
    AddGlide(out, 0.55, 90.0, 50.0, 0.08, 0.8f);  // the body meets the ground
    // AddTick takes no start time, so this noise belongs to the beginning of the cry and not to
    // the thud.
    AddTick(out, 0.03, 0.92f, 0.6f, 23);
    return Finish(out, 0.8f);
}

std::vector<float> PistolShot()
{
    std::vector<float> out = Silence(0.4);
    AddTick(out, 0.05, 0.55f, 1.6f, 31);
    AddGlide(out, 0.0, 180.0, 60.0, 0.06, 0.8f);
    return Finish(out, 0.9f);
}

std::vector<float> RifleShot()
{
    std::vector<float> out = Silence(0.3);
    // Less smoothing and a faster decay than the pistol's noise make this shot sharper and
    // shorter.
    AddTick(out, 0.03, 0.35f, 1.6f, 37);
    AddGlide(out, 0.0, 260.0, 90.0, 0.04, 0.6f);
    return Finish(out, 0.85f);
}

std::vector<float> HammerBlow()
{
    std::vector<float> out = Silence(0.6);
    AddGlide(out, 0.0, 90.0, 40.0, 0.15, 1.0f);
    // A weaker, nearly steady tone rings over the deep blow.
    AddGlide(out, 0.0, 420.0, 380.0, 0.1, 0.35f);
    AddTick(out, 0.04, 0.8f, 1.4f, 41);
    return Finish(out, 0.95f);
}

std::vector<float> Impact()
{
    std::vector<float> out = Silence(0.15);
    AddTick(out, 0.012, 0.5f, 1.0f, 43);
    AddGlide(out, 0.0, 900.0, 500.0, 0.02, 0.4f);
    return Finish(out, 0.5f);
}

std::vector<float> Explosion()
{
    std::vector<float> out = Silence(1.6);
    // Two layers of noise: a long, very dull rumble and a short, brighter crack. Separate seeds
    // keep one from being a filtered copy of the other.
    AddTick(out, 0.4, 0.97f, 2.0f, 47);
    AddTick(out, 0.08, 0.7f, 0.8f, 53);
    AddGlide(out, 0.0, 70.0, 30.0, 0.5, 1.2f);
    return Finish(out, 0.95f);
}

std::vector<float> GateOpen()
{
    std::vector<float> out = Silence(1.0);
    AddGlide(out, 0.0, 120.0, 180.0, 0.6, 0.7f);
    // Starts at 243 Hz rather than 240, just off the octave, so the two tones drift against each
    // other.
    AddGlide(out, 0.0, 243.0, 362.0, 0.5, 0.3f);
    AddTick(out, 0.6, 0.96f, 0.5f, 59);
    return Finish(out, 0.6f);
}

std::vector<float> GateClose()
{
    std::vector<float> out = Silence(1.0);
    AddGlide(out, 0.0, 180.0, 120.0, 0.5, 0.7f);
    AddGlide(out, 0.0, 362.0, 243.0, 0.4, 0.3f);
    // Enters at 0.8 seconds with a fast decay, so it has room to die away before the buffer ends.
    AddGlide(out, 0.8, 80.0, 50.0, 0.05, 1.0f);  // the gate meets its frame
    return Finish(out, 0.7f);
}

std::vector<float> Plate()
{
    std::vector<float> out = Silence(0.2);
    AddGlide(out, 0.0, 500.0, 350.0, 0.03, 0.6f);
    AddTick(out, 0.01, 0.6f, 1.0f, 61);
    return Finish(out, 0.5f);
}

std::vector<float> Console()
{
    std::vector<float> out = Silence(0.35);
    // Three notes a tenth of a second apart: up seven semitones, then down three.
    AddGlide(out, 0.0, synth::MidiHz(79), synth::MidiHz(79), 0.05, 1.0f);
    AddGlide(out, 0.1, synth::MidiHz(86), synth::MidiHz(86), 0.05, 1.0f);
    AddGlide(out, 0.2, synth::MidiHz(83), synth::MidiHz(83), 0.07, 1.0f);
    return Finish(out, 0.4f);
}

std::vector<float> Pickup()
{
    std::vector<float> out = Silence(0.3);
    AddGlide(out, 0.0, 700.0, 1400.0, 0.1, 1.0f);
    AddGlide(out, 0.0, 1400.0, 2800.0, 0.05, 0.3f);
    return Finish(out, 0.45f);
}

std::vector<float> CloakOn() { return PowerCue(0.8, 600.0, 150.0, 0.3); }
std::vector<float> CloakOff() { return PowerCue(0.6, 150.0, 500.0, 0.25); }
// The end points also set the upper layers: the fifth glides from 495 to 990 Hz and the shimmer
// from 660 to 1320.
std::vector<float> HealOn() { return PowerCue(0.7, 330.0, 660.0, 0.3); }
std::vector<float> HealOff() { return PowerCue(0.5, 660.0, 440.0, 0.2); }
std::vector<float> PuppetOn() { return PowerCue(0.7, 220.0, 330.0, 0.35); }
std::vector<float> PuppetOff() { return PowerCue(0.5, 330.0, 165.0, 0.2); }
std::vector<float> ShieldOn() { return PowerCue(0.6, 200.0, 800.0, 0.25); }
std::vector<float> ShieldOff() { return PowerCue(0.6, 800.0, 200.0, 0.25); }
std::vector<float> Teleport() { return PowerCue(0.9, 1200.0, 300.0, 0.4); }
std::vector<float> StopTime() { return PowerCue(1.2, 440.0, 55.0, 0.6); }

}
