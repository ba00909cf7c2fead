#ifndef N_WAVDECODER_H
#define N_WAVDECODER_H
// RIFF WAVE files with 8- or 16-bit PCM, mono or stereo. Chunk sizes are
// checked against the file, so a cut or forged file can't read past it.
#include "audio/naudiodecoder.h"

class nWavDecoder : public nAudioDecoder
{
public:
    int Read(int16_t* out, int frames) override;
    bool Rewind() override;

protected:
    bool Start(nFile* file) override;

private:
    bool ReadFormat(uint32_t chunkSize);
    bool SkipChunk(uint32_t chunkSize);

    int formatTag = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int dataStart = -1;
    int64_t frameCursor = 0;
};

#endif
