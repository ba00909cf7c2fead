/*
 * Feeds one OpenAL source from a decoder through a few buffers that go round: Restart fills and
 * queues them from the first frame, and Refill fills the played ones again. The owner plays the
 * source after Restart and has to call Refill often enough to keep it supplied.
 */
#include "audio/nopenalstream.h"
#include <vector>

nOpenALStream::nOpenALStream(ALuint src, std::unique_ptr<nAudioDecoder> dec) : source(src), decoder(std::move(dec))
{
    alGenBuffers(NumBuffers, buffers);
}

nOpenALStream::~nOpenALStream()
{
    // OpenAL deletes a buffer only once no source holds it.
    UnqueueAll();
    alDeleteBuffers(NumBuffers, buffers);
}

void nOpenALStream::UnqueueAll()
{
    alSourceStop(source);
    // On a stopped source this drops the whole queue, played or not.
    alSourcei(source, AL_BUFFER, 0);
}

void nOpenALStream::Restart(bool loop)
{
    UnqueueAll();
    looping = loop;
    ended = false;
    active = true;
    decoder->Rewind();
    for (ALuint buffer : buffers) {
        if (!Fill(buffer))
            break;
        alSourceQueueBuffers(source, 1, &buffer);
    }
}

void nOpenALStream::Stop()
{
    UnqueueAll();
    active = false;
}

// A quarter second per buffer.
bool nOpenALStream::Fill(ALuint buffer)
{
    if (ended)
        return false;
    int channels = decoder->GetChannels();
    int frames = decoder->GetSampleRate() / 4;
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    int got = decoder->Read(samples.data(), frames);
    // A looping sound shorter than the buffer wraps several times inside it, which leaves no gap
    // at the seam.
    while (got < frames && looping && decoder->Rewind()) {
        int more = decoder->Read(samples.data() + size_t(got) * size_t(channels), frames - got);
        if (more <= 0)
            break;
        got += more;
    }
    if (got <= 0) {
        ended = true;
        return false;
    }
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 ALsizei(size_t(got) * size_t(channels) * sizeof(int16_t)), decoder->GetSampleRate());
    return true;
}

void nOpenALStream::Refill()
{
    if (!active)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (Fill(buffer))
            alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint queued = 0, state = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // An empty queue means all data has played. A stopped source with buffers queued ran dry
    // before this call, so it is started again.
    if (queued == 0)
        active = false;
    else if (state == AL_STOPPED)
        alSourcePlay(source);
}
