/*
 * Turns a piece's chord and melody tables into a stereo mix. Render sizes a zeroed buffer from the
 * piece's duration, and the melody, accompaniment and drum passes each walk the bars and add their
 * notes into it, so their order doesn't matter. Scale degrees become MIDI notes in DegreeToMidi
 * and sound in AddNote, which shapes a sum of sines with the timbre's envelope. Scaling and fading
 * must come last, because they work on the finished mix.
 */
#include "assetgen/music.h"

#include <algorithm>
#include <cmath>

#include "assetgen/synth.h"

using synth::kRate;
using synth::kTwoPi;

namespace {

// How a voice sounds: harmonic amplitudes and its envelope.
struct Timbre
{
    // Entry h is the level of h + 1 times the note's frequency, so the 0.11 in kLead is its third
    // harmonic.
    std::vector<double> harmonics;
    double attack;
    double tau;      // decay time constant while held; 0 holds at full level
    // Seconds from the end of the note's length to silence. Level divides by it, so it must be
    // above zero.
    double release;
    double vibrato;  // depth in semitones
    double detune;   // a second oscillator this many semitones up, for width
};

struct Note
{
    double start;   // seconds
    double length;  // seconds until release
    int midi;
    double gain;
    double pan;     // -1 left .. 1 right
};

const Timbre kLead{{1.0, 0.0, 0.11, 0.0, 0.04}, 0.01, 0.0, 0.08, 0.12, 0.0};
const Timbre kBass{{1.0, 0.35, 0.1}, 0.005, 0.35, 0.06, 0.0, 0.0};
const Timbre kPluck{{1.0, 0.4, 0.2, 0.1}, 0.003, 0.18, 0.05, 0.0, 0.0};
const Timbre kPad{{1.0, 0.25, 0.08}, 0.35, 0.0, 0.5, 0.0, 0.06};

// The level while the note is held. Without a decay it climbs in a straight line and stays at 1:
// kPad, with an attack of 0.35, is at one half after 0.175 seconds.
double Held(const Timbre& tb, double t)
{
    return tb.tau > 0.0 ? synth::Strike(t, tb.attack, tb.tau) : std::min(1.0, t / tb.attack);
}

// The envelope at time t of a note released at length.
double Level(const Timbre& tb, double t, double length)
{
    if (t <= length)
        return Held(tb, t);
    // The release starts from the level reached at length, so a note let go during its attack or
    // decay doesn't jump.
    return Held(tb, length) * std::max(0.0, 1.0 - (t - length) / tb.release);
}

double Oscillator(const Timbre& tb, double phase)
{
    double s = 0.0;
    for (size_t h = 0; h < tb.harmonics.size(); ++h)
        s += tb.harmonics[h] * std::sin(phase * (h + 1));
    return s;
}

// Adds one note to the mix. The release is rendered past the note's length, and whatever would run
// beyond the end of the buffer is dropped.
void AddNote(std::vector<float>& stereo, const Timbre& tb, const Note& note)
{
    const int first = synth::Frames(note.start);
    const int frames = synth::Frames(note.length + tb.release);
    const double hz = synth::MidiHz(note.midi);
    const double hzDetuned = synth::MidiHz(note.midi + tb.detune);
    // Square roots keep the summed power of both sides the same at every pan: the centre gives
    // each side about 0.71 of the gain, and pan 1 gives the right side all of it.
    const float left = static_cast<float>(note.gain * std::sqrt(0.5 * (1.0 - note.pan)));
    const float right = static_cast<float>(note.gain * std::sqrt(0.5 * (1.0 + note.pan)));
    double phase = 0.0, phase2 = 0.0;
    for (int i = 0; i < frames && first + i < static_cast<int>(stereo.size() / 2); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A 5 Hz vibrato that grows to full depth over 0.3 seconds, so short notes stay nearly
        // steady. A depth of 0.12 semitones changes the frequency by at most a factor of 2^0.01,
        // about 1.007.
        double bend = std::pow(2.0, tb.vibrato * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.3) / 12.0);
        // The phase is summed step by step because the frequency keeps changing; computing it as
        // frequency times t would make the wave jump.
        phase += kTwoPi * hz * bend / kRate;
        phase2 += kTwoPi * hzDetuned / kRate;
        double s = Oscillator(tb, phase);
        if (tb.detune != 0.0)
            s = 0.5 * (s + Oscillator(tb, phase2));
        float v = static_cast<float>(s * Level(tb, t, note.length));
        stereo[2 * (first + i)] += v * left;
        stereo[2 * (first + i) + 1] += v * right;
    }
}

void AddKick(std::vector<float>& stereo, double start, double gain)
{
    const int first = synth::Frames(start);
    double phase = 0.0;
    for (int i = 0; i < synth::Frames(0.3) && first + i < static_cast<int>(stereo.size() / 2); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 120 Hz towards 45 Hz, and is near 73 Hz after 0.03 seconds.
        phase += kTwoPi * (45.0 + 75.0 * std::exp(-t / 0.03)) / kRate;
        float v = static_cast<float>(gain * std::sin(phase) * synth::Strike(t, 0.002, 0.1));
        stereo[2 * (first + i)] += v;
        stereo[2 * (first + i) + 1] += v;
    }
}

void AddHat(std::vector<float>& stereo, double start, double gain, std::minstd_rand& rng)
{
    const int first = synth::Frames(start);
    float previous = 0.0f;
    for (int i = 0; i < synth::Frames(0.05) && first + i < static_cast<int>(stereo.size() / 2); ++i) {
        float noise = synth::Noise(rng);
        float high = noise - previous;  // a first difference keeps the hiss
        previous = noise;
        float v = static_cast<float>(gain * high * synth::Strike(static_cast<double>(i) / kRate, 0.001, 0.012));
        // The left side is a little quieter, which sets the hat slightly to the right.
        stereo[2 * (first + i)] += 0.8f * v;
        stereo[2 * (first + i) + 1] += v;
    }
}

int DegreeToMidi(const music::Piece& piece, int degree)
{
    // Rounds down for negative degrees, where plain division would round towards zero, so the
    // scale index stays within 0 to 6. Degree -1 gives octave -1 and index 6: with tonic 57 and a
    // top step of 10, that is 57 - 12 + 10 = 55.
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return piece.tonic + 12 * octave + piece.scale[degree - 7 * octave];
}

void AddMelody(std::vector<float>& stereo, const music::Piece& piece, double eighth)
{
    // The chords set the length; a melody with fewer entries starts over, so it must not be empty.
    const int eighths = static_cast<int>(piece.chords.size()) * 8;
    for (int i = 0; i < eighths; ++i) {
        int degree = piece.melody[i % piece.melody.size()];
        // Holds are skipped because the note before them has already counted them into its length.
        // A hold that follows a rest therefore stays silent.
        if (degree == music::kRest || degree == music::kHold)
            continue;
        int length = 1;
        while (i + length < eighths && piece.melody[(i + length) % piece.melody.size()] == music::kHold)
            ++length;
        // The melody plays an octave above its written degrees. Releasing at 0.9 of the length
        // separates the notes: at 120 beats per minute, a note with one hold fills 0.5 seconds and
        // is released after 0.45.
        AddNote(stereo, kLead, {i * eighth, length * eighth * 0.9, DegreeToMidi(piece, degree + 7), 0.35, 0.15});
    }
}

void AddAccompaniment(std::vector<float>& stereo, const music::Piece& piece, double beat)
{
    // Steps above the chord's degree: 0, 2 and 4 are the triad and 7 is the root an octave up.
    const int arpeggio[] = {0, 2, 4, 7, 4, 2, 4, 2};
    for (size_t bar = 0; bar < piece.chords.size(); ++bar) {
        const int root = piece.chords[bar];
        const double at = bar * 4 * beat;
        for (int q = 0; q < 4; ++q) {
            int degree = root - 7 + (q == 2 ? 4 : 0);  // root, root, fifth, root
            AddNote(stereo, kBass, {at + q * beat, beat * 0.8, DegreeToMidi(piece, degree), 0.45, 0.0});
        }
        if (piece.arpeggio) {
            for (int e = 0; e < 8; ++e)
                AddNote(stereo, kPluck, {at + e * beat / 2, beat / 2, DegreeToMidi(piece, root + arpeggio[e]), 0.16, -0.4});
        } else {
            // Stacks every other scale degree into a triad and spreads it from left to right at
            // pans -0.5, 0 and 0.5.
            for (int tone = 0; tone < 3; ++tone)
                AddNote(stereo, kPad, {at, 4 * beat, DegreeToMidi(piece, root + 2 * tone), 0.14, 0.5 * (tone - 1)});
        }
    }
}

void AddDrums(std::vector<float>& stereo, const music::Piece& piece, double beat)
{
    // The fixed seed gives each run the same random sequence, and sharing it makes successive hats
    // differ.
    std::minstd_rand rng(17);
    for (size_t b = 0; b < piece.chords.size() * 4; ++b) {
        // Kicks fall on the first and third beats, and the hats halfway between beats.
        if (b % 2 == 0)
            AddKick(stereo, b * beat, 0.5);
        AddHat(stereo, (b + 0.5) * beat, 0.12, rng);
    }
}

// Short ramps at both ends, so starting or cutting the piece does not click.
void FadeEnds(std::vector<float>& stereo)
{
    const size_t frames = stereo.size() / 2;
    const size_t in = synth::Frames(0.02), out = synth::Frames(0.6);
    for (size_t i = 0; i < frames; ++i) {
        // The lowest of the two ramps and 1 wins, so the first and last frames come out at exactly
        // zero.
        float g = std::min({1.0f, static_cast<float>(i) / in, static_cast<float>(frames - 1 - i) / out});
        stereo[2 * i] *= g;
        stereo[2 * i + 1] *= g;
    }
}

}

namespace music {

// Twelve chords call for 96 melody entries, eight to a bar. Keep the two in step when editing, or
// the tune is cut short or wraps round.
Piece Yard()
{
    const int H = kHold, R = kRest;
    return {"Yard", 120.0, 57, {0, 2, 3, 5, 7, 8, 10},  // A minor
            {0, 5, 2, 6, 0, 5, 2, 6, 5, 6, 0, 0},
            {4, H, 2, 3, 4, H, 7, H,   5, H, 4, 3, 2, H, 0, H,
             2, 3, 4, H, 6, H, 4, H,   6, H, 5, 4, 3, H, R, R,
             7, H, 6, 7, 9, H, 7, H,   7, H, 5, 4, 5, H, H, H,
             4, H, 2, 4, 6, H, 4, 3,   1, H, H, H, R, R, R, R,
             5, H, 7, H, 9, H, 7, H,   6, H, 8, H, 10, H, 8, H,
             7, H, H, H, 4, H, 2, H,   0, H, H, H, H, H, R, R},
            true, true};
}

Piece Hall()
{
    const int H = kHold, R = kRest;
    return {"Hall", 84.0, 50, {0, 2, 3, 5, 7, 9, 10},  // D dorian
            {0, 3, 0, 6, 0, 3, 4, 0},
            {0, H, H, 2, 4, H, H, H,   3, H, 5, H, 4, H, 3, H,
             2, H, 1, H, 0, H, H, H,   6, H, H, H, 4, H, R, R,
             7, H, H, 9, H, H, 7, H,   8, H, 7, H, 5, H, 3, H,
             4, H, 6, H, 8, H, 4, H,   0, H, H, H, H, H, H, H},
            false, false};
}

Piece Menu()
{
    const int H = kHold, R = kRest;
    return {"Menu", 72.0, 52, {0, 2, 3, 5, 7, 8, 10},  // E aeolian
            {0, 5, 2, 6, 0, 3, 4, 0},
            {4, H, H, H, 2, H, 3, H,   5, H, H, H, 4, H, R, R,
             2, H, 4, H, 6, H, 5, H,   4, H, H, H, H, H, R, R,
             0, H, 2, H, 4, H, 7, H,   5, H, H, 4, H, H, 3, H,
             1, H, 2, H, 3, H, 1, H,   0, H, H, H, H, H, H, H},
            true, false};
}

double Duration(const Piece& piece)
{
    // Yard, for example, lasts 12 * 4 * 60 / 120 = 24 seconds.
    return piece.chords.size() * 4 * 60.0 / piece.bpm;
}

std::vector<float> Render(const Piece& piece)
{
    const double beat = 60.0 / piece.bpm;
    std::vector<float> stereo(2 * static_cast<size_t>(synth::Frames(Duration(piece))), 0.0f);
    AddMelody(stereo, piece, beat / 2);
    AddAccompaniment(stereo, piece, beat);
    if (piece.drums)
        AddDrums(stereo, piece, beat);
    // How high the summed voices reach depends on the piece, so the whole mix is scaled at once.
    // The fade that follows can only lower samples.
    synth::Normalize(stereo, 0.8f);
    FadeEnds(stereo);
    return stereo;
}

}
