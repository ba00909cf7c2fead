#ifndef N_NULLSOUNDPLAYER_H
#define N_NULLSOUNDPLAYER_H
// A sound of the null backend: each track's position advances with the
// clock times the rate, and a track that does not loop ends at the length.
#include "audio/nsoundplayer.h"
#include <cstdint>
#include <functional>
#include <vector>

class nNullSoundPlayer : public nSoundPlayer
{
public:
    nNullSoundPlayer(std::function<double()> clock, double length);
    void Start(const nSound3& sound, float gain, float rate) override;
    void Stop() override;
    void Halt() override;
    void Update(const nSound3& sound, float gain, float rate) override;
    bool IsPlaying() override;

private:
    struct Track
    {
        bool playing = false;
        bool halted = false;
        double position = 0.0;
        double lastTime = 0.0;
        uint64_t started = 0;
    };

    void Advance();
    Track& FreeOrOldestTrack(int numTracks);

    std::function<double()> clock;
    double length;
    bool looping = false;
    float rate = 1.0f;
    std::vector<Track> tracks;
    uint64_t starts = 0;
};

#endif
