/*
 * Finds the format and sample data of a RIFF WAVE file and hands out its PCM as 16-bit samples.
 * Start walks the chunks until it has both, in either order, then rewinds to the data. Read goes
 * on from there; frameCursor and the file position must move together, which is why Rewind sets
 * both.
 */
#include "audio/nwavdecoder.h"
#include "file/nfile.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

const int PcmTag = 1;
const int ExtensibleTag = 0xFFFE;

}  // namespace

bool nWavDecoder::Start(nFile* f)
{
    unsigned char header[12];
    if (f->Read(header, 12) != 12 || memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    int64_t dataBytes = 0;
    unsigned char chunk[8];
    while (f->Read(chunk, 8) == 8) {
        uint32_t size = le32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(size))
                return false;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0 && dataStart < 0) {
            dataStart = f->Tell();
            // A chunk that claims 1000 bytes with 600 left in the file counts as 600.
            dataBytes = std::min<int64_t>(size, f->GetSize() - dataStart);
            // A cut data chunk is accepted once the format is known; before that, no format can
            // follow it any more.
            if (!SkipChunk(size) && !haveFormat)
                return false;
        } else if (!SkipChunk(size)) {
            break;
        }
        if (haveFormat && dataStart >= 0)
            break;
    }
    if (!haveFormat || dataStart < 0)
        return false;
    // An incomplete last frame is dropped: 10 bytes at 4 bytes a frame give 2 frames. ReadFormat
    // has ruled out a blockAlign of 0.
    numFrames = dataBytes / blockAlign;
    return Rewind();
}

bool nWavDecoder::ReadFormat(uint32_t size)
{
    if (size < 16 || size > 1024)
        return false;
    unsigned char fmt[1024];
    if (file->Read(fmt, int(size)) != int(size))
        return false;
    if (size & 1)
        file->Seek(1, nFile::CURRENT);
    formatTag = le16(fmt);
    channels = le16(fmt + 2);
    sampleRate = int(le32(fmt + 4));
    blockAlign = le16(fmt + 12);
    bitsPerSample = le16(fmt + 14);
    // The extensible form keeps the real tag in the first two bytes of its subformat, at offset
    // 24.
    if (formatTag == ExtensibleTag && size >= 40)
        formatTag = le16(fmt + 24);
    return formatTag == PcmTag && (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           sampleRate > 0 && sampleRate <= 384000 && blockAlign == channels * bitsPerSample / 8;
}

// Chunks are padded to an even size.
bool nWavDecoder::SkipChunk(uint32_t size)
{
    // Summed in 64 bits, so a size near 4 GB can't wrap round to a position inside the file.
    int64_t next = int64_t(file->Tell()) + size + (size & 1);
    if (next > file->GetSize())
        return false;
    return file->Seek(int(next), nFile::START);
}

int nWavDecoder::Read(int16_t* out, int frames)
{
    int64_t left = numFrames - frameCursor;
    int wanted = int(std::min<int64_t>(frames, left));
    if (wanted <= 0)
        return 0;
    std::vector<unsigned char> bytes(size_t(wanted) * size_t(blockAlign));
    int got = file->Read(bytes.data(), int(bytes.size())) / blockAlign;
    int samples = got * channels;
    for (int i = 0; i < samples; i++) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        if (bitsPerSample == 8)
            out[i] = int16_t((int(bytes[size_t(i)]) - 128) * 256);
        else
            out[i] = int16_t(le16(&bytes[size_t(i) * 2]));
    }
    frameCursor += got;
    return got;
}

bool nWavDecoder::Rewind()
{
    frameCursor = 0;
    return file->Seek(dataStart, nFile::START);
}
