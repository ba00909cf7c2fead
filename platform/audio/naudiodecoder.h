#ifndef N_AUDIODECODER_H
#define N_AUDIODECODER_H
// Reads a sound file as interleaved signed 16-bit frames. Files are opened
// through the file server, so assigns and archives apply.
#include <cstdint>
#include <memory>

class nFile;

class nAudioDecoder
{
public:
    virtual ~nAudioDecoder();
    // A decoder for a ".wav" (PCM) or ".ogg" (Vorbis) file, by extension
    // whatever its case; null when the file is missing or can't be decoded.
    static std::unique_ptr<nAudioDecoder> Open(const char* filename);

    int GetChannels() const { return channels; }
    int GetSampleRate() const { return sampleRate; }
    int64_t GetNumFrames() const { return numFrames; }
    // Seconds of sound.
    double GetLength() const { return sampleRate > 0 ? double(numFrames) / double(sampleRate) : 0.0; }

    // Frames read into `out` (room for frames × channels samples); 0 at the end.
    virtual int Read(int16_t* out, int frames) = 0;
    // Back to the first frame.
    virtual bool Rewind() = 0;

protected:
    nAudioDecoder() = default;
    // Takes the file; false when its header does not decode.
    virtual bool Start(nFile* file) = 0;

    nFile* file = nullptr;
    int channels = 0;
    int sampleRate = 0;
    int64_t numFrames = 0;
};

#endif
