#ifndef ASSETGEN_VORBISWRITER_H
#define ASSETGEN_VORBISWRITER_H

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <string>
#include <vector>

// Ogg Vorbis files through libvorbisenc (variable bit rate). Samples are
// floats in [-1, 1], interleaved.
class VorbisWriter
{
public:
    // quality runs from -0.1 (smallest) to 1.0 (best).
    static bool Write(const std::string& path, const std::vector<float>& samples,
                      int channels, int rate, float quality, const std::string& title);

private:
    VorbisWriter(FILE* file, int channels, int rate, float quality);
    ~VorbisWriter();

    bool Encode(const std::vector<float>& samples, const std::string& title);
    bool Headers(const std::string& title);
    // frames == 0 marks the end of the stream.
    bool Feed(const float* samples, long frames);
    bool Drain();
    bool WritePage(const ogg_page& page);

    FILE* file;
    int channels;
    bool ready = false;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
};

#endif
