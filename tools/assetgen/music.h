#ifndef ASSETGEN_MUSIC_H
#define ASSETGEN_MUSIC_H

#include <string>
#include <vector>

// The demo's music: short pieces in 4/4 built from a chord per bar, a
// melody in eighth notes, a bass and either arpeggios or held chords.
namespace music {

constexpr int kRest = -100;  // melody: silence for one eighth
constexpr int kHold = -101;  // melody: the previous note lasts one eighth longer

struct Piece
{
    std::string title;
    double bpm;
    int tonic;               // MIDI note of degree 0
    std::vector<int> scale;  // semitones of the seven degrees above the tonic
    std::vector<int> chords; // the degree each bar's chord is built on
    std::vector<int> melody; // one entry per eighth note: a degree, kRest or kHold
    bool arpeggio;           // broken chords in eighths; otherwise held chords
    bool drums;
};

Piece Yard();
Piece Hall();
Piece Menu();

// Length in seconds: four beats per bar.
double Duration(const Piece& piece);
// Interleaved stereo at synth::kRate, Duration() long, peaks at 0.8.
std::vector<float> Render(const Piece& piece);

}

#endif
