#ifndef N_OPENALSTREAM_H
#define N_OPENALSTREAM_H
// Feeds one OpenAL source from a decoder through a small queue of buffers,
// about a second of sound, refilled as they play out. A looping stream
// rewinds its decoder at the end.
#include "audio/naudiodecoder.h"
#include <AL/al.h>
#include <memory>

class nOpenALStream
{
public:
    nOpenALStream(ALuint source, std::unique_ptr<nAudioDecoder> decoder);
    ~nOpenALStream();
    nOpenALStream(const nOpenALStream&) = delete;
    nOpenALStream& operator=(const nOpenALStream&) = delete;

    // Empties the queue, rewinds and queues the beginning.
    void Restart(bool loop);
    // Queues fresh sound in place of the buffers that played; a source that
    // ran dry before the end plays on.
    void Refill();
    // Unqueues everything; Refill then does nothing until a restart.
    void Stop();
    // Whether sound is still queued or to come.
    bool IsActive() const { return active; }

private:
    static const int NumBuffers = 4;
    bool Fill(ALuint buffer);
    void UnqueueAll();

    ALuint source;
    ALuint buffers[NumBuffers] = {};
    std::unique_ptr<nAudioDecoder> decoder;
    bool looping = false;
    bool active = false;
    bool ended = false;
};

#endif
