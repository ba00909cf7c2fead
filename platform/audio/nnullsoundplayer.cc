/*
 * Simulates playback by bookkeeping alone: Advance moves each running track on by the clock time
 * since its last update, times the rate. Start, Halt, Update and IsPlaying call it first, so
 * elapsed time is settled before the rate, the loop flag or a track's state changes or is read.
 */
#include "audio/nnullsoundplayer.h"
#include "audio/nsound3.h"
#include <algorithm>

nNullSoundPlayer::nNullSoundPlayer(std::function<double()> c, double len) : clock(std::move(c)), length(len)
{
}

void nNullSoundPlayer::Advance()
{
    double now = clock();
    for (Track& track : tracks) {
        if (!track.playing || track.halted)
            continue;
        // At rate 2, half a second of clock moves the position by one second; a clock that steps
        // back adds nothing.
        track.position += std::max(0.0, now - track.lastTime) * rate;
        track.lastTime = now;
        if (!looping && track.position >= length) {
            track.playing = false;
            track.position = 0.0;
        }
    }
}

void nNullSoundPlayer::Start(const nSound3& sound, float, float newRate)
{
    Advance();
    looping = sound.IsLooping();
    rate = newRate;
    double now = clock();
    bool resumed = false;
    for (Track& track : tracks) {
        if (track.halted) {
            track.halted = false;
            // Counting again from now keeps the halted time out of the position.
            track.lastTime = now;
            resumed = true;
        }
    }
    if (resumed)
        return;
    Track& track = FreeOrOldestTrack(sound.GetNumTracks());
    track = Track{true, false, 0.0, now, starts++};
}

// Needs a track number of at least 1. When all are playing, the lowest start number is taken over:
// of starts 4, 2 and 3, the second track goes.
nNullSoundPlayer::Track& nNullSoundPlayer::FreeOrOldestTrack(int numTracks)
{
    if (int(tracks.size()) < numTracks)
        tracks.resize(size_t(numTracks));
    for (int i = 0; i < numTracks; i++)
        if (!tracks[size_t(i)].playing)
            return tracks[size_t(i)];
    return *std::min_element(tracks.begin(), tracks.begin() + numTracks,
                             [](const Track& a, const Track& b) { return a.started < b.started; });
}

void nNullSoundPlayer::Stop()
{
    for (Track& track : tracks)
        track = Track{};
}

void nNullSoundPlayer::Halt()
{
    Advance();
    for (Track& track : tracks)
        if (track.playing)
            track.halted = true;
}

// The time so far counts at the old rate.
void nNullSoundPlayer::Update(const nSound3& sound, float, float newRate)
{
    Advance();
    looping = sound.IsLooping();
    rate = newRate;
}

bool nNullSoundPlayer::IsPlaying()
{
    Advance();
    for (const Track& track : tracks)
        if (track.playing && !track.halted)
            return true;
    return false;
}
