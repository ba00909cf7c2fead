/*
 * Encodes interleaved float samples to an Ogg Vorbis file in one pass. Write opens the file and
 * runs a temporary encoder, which sends the header packets, then the audio in chunks, then an end
 * mark. Samples go from the analysis buffer through blocks and packets to Ogg pages, and a failed
 * page write ends the encoding with false.
 */
#include "assetgen/vorbiswriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A fixed stream serial keeps the output the same from build to build.
const int kSerial = 0x5A52560A;
const long kChunkFrames = 1024;

}

bool VorbisWriter::Write(const std::string& path, const std::vector<float>& samples,
                         int channels, int rate, float quality, const std::string& title)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "assetgen: can't write '%s': %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = VorbisWriter(file, channels, rate, quality).Encode(samples, title);
    // fclose stands first so that the file is closed even when encoding failed. It also flushes
    // buffered bytes, so a full disk may only show here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "assetgen: can't encode '%s'\n", path.c_str());
    return ok;
}

VorbisWriter::VorbisWriter(FILE* file, int channels, int rate, float quality)
    : file(file), channels(channels)
{
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    // When the encoder refuses the settings, ready stays false: Encode then fails at once and the
    // destructor skips the three states set up below.
    ready = vorbis_encode_init_vbr(&info, channels, rate, quality) == 0;
    if (ready) {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kSerial);
    }
}

VorbisWriter::~VorbisWriter()
{
    if (ready) {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

bool VorbisWriter::Encode(const std::vector<float>& samples, const std::string& title)
{
    if (!ready || !Headers(title))
        return false;
    // 5000 stereo samples make 2500 frames, fed as 1024, 1024 and 452.
    const long frames = static_cast<long>(samples.size()) / channels;
    for (long at = 0; at < frames; at += kChunkFrames)
        if (!Feed(&samples[at * channels], std::min(kChunkFrames, frames - at)))
            return false;
    // The end mark lets the encoder release its last blocks and flag the final packet, on which
    // pageout also gives up a partly filled page.
    return Feed(nullptr, 0);
}

bool VorbisWriter::Headers(const std::string& title)
{
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    ogg_packet id, com, code;
    vorbis_analysis_headerout(&dsp, &comment, &id, &com, &code);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &com);
    ogg_stream_packetin(&stream, &code);
    // Audio starts on a fresh page, as the Ogg Vorbis mapping asks.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        if (!WritePage(page))
            return false;
    return true;
}

bool VorbisWriter::Feed(const float* samples, long frames)
{
    if (frames > 0) {
        // The library wants one array per channel, so the samples are de-interleaved into its own
        // buffer.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = samples[f * channels + c];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    return Drain();
}

bool VorbisWriter::Drain()
{
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because the bitrate manager hands them out below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) != 0)
                if (!WritePage(page))
                    return false;
        }
    }
    return true;
}

bool VorbisWriter::WritePage(const ogg_page& page)
{
    return std::fwrite(page.header, 1, page.header_len, file) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file) == static_cast<size_t>(page.body_len);
}
