/*
 * Builds the tests' sound files from a computed tone, so their length in frames is known exactly.
 * WriteWav assembles the bytes in memory and hands them to WriteBytes, while WriteOgg runs the
 * Vorbis encoder and writes its pages to the file as they come out. TempDir supplies the folder
 * and deletes it with its contents.
 */
#include "sound_files.h"
#include <vorbis/vorbisenc.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir()
{
    // mkdtemp replaces the six X in place, so the name has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/zrv_audio_XXXXXX";
    dir = mkdtemp(name);
}

TempDir::~TempDir()
{
    std::filesystem::remove_all(dir);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator, so this reads to the end of the file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// Low byte first, as WAV needs it: 22050 is 0x5622 and is stored as 22 56. A negative sample keeps
// its two's complement bits, so -1 becomes FF FF.
void put16(std::vector<uint8_t>& b, int v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}

void putTag(std::vector<uint8_t>& b, const char* tag)
{
    // Copies exactly four characters and no terminating zero, so a tag must be four long.
    b.insert(b.end(), tag, tag + 4);
}

float tone(int frame, int rate)
{
    // Half amplitude: samples stay within -0.5 and 0.5, clear of clipping in both formats.
    return 0.5f * std::sin(2.0f * float(M_PI) * 440.0f * float(frame) / float(rate));
}

}  // namespace

void WriteWav(const std::string& path, int rate, int channels, int bits, int frames)
{
    int blockAlign = channels * bits / 8;
    uint32_t dataBytes = uint32_t(frames * blockAlign);
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 8 + 16 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, channels);
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * blockAlign));
    put16(b, blockAlign);
    put16(b, bits);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int f = 0; f < frames; f++) {
        for (int c = 0; c < channels; c++) {
            float v = tone(f, rate);
            // 8-bit WAV samples are unsigned around 128, 16-bit ones signed around 0.
            if (bits == 8)
                b.push_back(uint8_t(128 + int(v * 127.0f)));
            else
                put16(b, int(v * 32767.0f));
        }
    }
    WriteBytes(path, b);
}

void WriteOgg(const std::string& path, int rate, int channels, int frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    FILE* out = fopen(path.c_str(), "wb");
    ogg_page page;
    auto writePage = [&] {
        fwrite(page.header, 1, size_t(page.header_len), out);
        fwrite(page.body, 1, size_t(page.body_len), out);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing writes the three headers out even if they do not fill a page, so the audio begins
    // on a new one.
    while (ogg_stream_flush(&stream, &page))
        writePage();

    const int chunk = 1024;
    // The <= gives one extra pass with n = 0, which tells the encoder that the input has ended.
    // With 16537 frames there are 16 chunks of 1024, one of 153 and then the empty one; adding 1
    // to done there ends the loop.
    for (int done = 0; done <= frames;) {
        int n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int f = 0; f < n; f++)
                for (int c = 0; c < channels; c++)
                    buffer[c][f] = tone(done + f, rate);
        }
        vorbis_analysis_wrote(&dsp, n);  // 0 marks the end
        done += n > 0 ? n : 1;
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    writePage();
            }
        }
    }
    // Writes the packets still waiting for a full page; without it the end of the sound would be
    // lost.
    while (ogg_stream_flush(&stream, &page))
        writePage();
    fclose(out);
    ogg_stream_clear(&stream);
    // The block was set up from dsp, and dsp from info, so they are cleared in the reverse order.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}
