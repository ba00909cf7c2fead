#ifndef ASSETGEN_WAVWRITER_H
#define ASSETGEN_WAVWRITER_H

#include <string>
#include <vector>

#include "assetgen/bytebuffer.h"

// 16-bit PCM RIFF/WAVE files. Samples are floats in [-1, 1] (clipped
// beyond), interleaved when there is more than one channel.
class WavWriter
{
public:
    static ByteBuffer Encode(const std::vector<float>& samples, int channels, int rate);
    static bool Write(const std::string& path, const std::vector<float>& samples, int channels, int rate);
};

#endif
