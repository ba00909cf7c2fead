/*
 * Builds a whole 16-bit WAV file in memory, header first and samples after, which Write then
 * saves.
 */
#include "assetgen/wavwriter.h"

#include <algorithm>
#include <cmath>

ByteBuffer WavWriter::Encode(const std::vector<float>& samples, int channels, int rate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    ByteBuffer b;
    b.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so the 44 header bytes count as 36.
    b.U32(36 + dataSize);
    b.Tag("WAVE");
    b.Tag("fmt ");
    b.U32(16);
    b.U16(1);  // PCM
    b.U16(static_cast<uint16_t>(channels));
    b.U32(static_cast<uint32_t>(rate));
    b.U32(static_cast<uint32_t>(rate) * blockAlign);
    b.U16(blockAlign);
    b.U16(16);
    b.Tag("data");
    b.U32(dataSize);
    for (float s : samples) {
        // Clamping before scaling keeps loud samples from wrapping round: 1.5 becomes 32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        b.U16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return b;
}

bool WavWriter::Write(const std::string& path, const std::vector<float>& samples, int channels, int rate)
{
    return Encode(samples, channels, rate).Save(path);
}
