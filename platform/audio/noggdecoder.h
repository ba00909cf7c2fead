#ifndef N_OGGDECODER_H
#define N_OGGDECODER_H
// Ogg Vorbis files, mono or stereo, through vorbisfile reading the file
// server's file.
#include "audio/naudiodecoder.h"
#include <vorbis/vorbisfile.h>

class nOggDecoder : public nAudioDecoder
{
public:
    ~nOggDecoder() override;
    int Read(int16_t* out, int frames) override;
    bool Rewind() override;

protected:
    bool Start(nFile* file) override;

private:
    OggVorbis_File vorbis;
    bool opened = false;
};

#endif
