#ifndef N_OPENALSOUNDPLAYER_H
#define N_OPENALSOUNDPLAYER_H
// A sound of the OpenAL backend: one source per track, made when first
// needed. A short sound's tracks share its buffer; each track of a streamed
// sound streams its own decoder of the file.
#include "audio/nopenalstream.h"
#include "audio/nsoundplayer.h"
#include "kernel/nstring.h"
#include <AL/al.h>
#include <cstdint>
#include <memory>
#include <vector>

class nAudioDecoder;
class nOpenALBackend;

class nOpenALSoundPlayer : public nSoundPlayer
{
public:
    // A short sound decoded into the buffer, which the player then owns.
    nOpenALSoundPlayer(nOpenALBackend& backend, ALuint buffer);
    // A streamed sound; the decoder serves the first track.
    nOpenALSoundPlayer(nOpenALBackend& backend, const char* filename, std::unique_ptr<nAudioDecoder> decoder);
    ~nOpenALSoundPlayer() override;

    void Start(const nSound3& sound, float gain, float rate) override;
    void Stop() override;
    void Halt() override;
    void Update(const nSound3& sound, float gain, float rate) override;
    bool IsPlaying() override;
    void Refill() override;

private:
    struct Track
    {
        ALuint source = 0;
        uint64_t started = 0;
        std::unique_ptr<nOpenALStream> stream;
    };

    Track* FreeOrOldestTrack(int numTracks);
    bool AddTrack();
    void Apply(ALuint source, const nSound3& sound, float gain, float rate) const;
    static ALint State(ALuint source);

    nOpenALBackend& backend;
    ALuint buffer = 0;
    nString filename;
    std::unique_ptr<nAudioDecoder> firstDecoder;
    std::vector<Track> tracks;
    uint64_t starts = 0;
};

#endif
