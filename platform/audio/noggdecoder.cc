/*
 * Decodes Ogg Vorbis to 16-bit frames, with callbacks that let vorbisfile read, seek and tell on
 * the file server's file. Start has to succeed before Read or Rewind, since it opens the stream
 * and stores the channel count Read calculates with.
 */
#include "audio/noggdecoder.h"
#include "file/nfile.h"
#include <cstdio>

namespace {

size_t readFile(void* ptr, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    int got = static_cast<nFile*>(source)->Read(ptr, int(size * count));
    return size_t(got) / size;
}

int seekFile(void* source, ogg_int64_t offset, int whence)
{
    nFile::SeekType type = whence == SEEK_SET ? nFile::START : whence == SEEK_CUR ? nFile::CURRENT : nFile::END;
    return static_cast<nFile*>(source)->Seek(int(offset), type) ? 0 : -1;
}

long tellFile(void* source)
{
    return static_cast<nFile*>(source)->Tell();
}

}  // namespace

nOggDecoder::~nOggDecoder()
{
    if (opened)
        ov_clear(&vorbis);
}

bool nOggDecoder::Start(nFile* f)
{
    // There is no close callback, because the base class owns the file and releases it after
    // ov_clear has run.
    ov_callbacks callbacks = {readFile, seekFile, nullptr, tellFile};
    if (ov_open_callbacks(f, &vorbis, nullptr, 0, callbacks) != 0)
        return false;
    // Set before the checks below, so the destructor also clears a stream they reject.
    opened = true;
    vorbis_info* info = ov_info(&vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 2)
        return false;
    channels = info->channels;
    sampleRate = int(info->rate);
    ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    if (total < 0)
        return false;
    numFrames = total;
    return true;
}

int nOggDecoder::Read(int16_t* out, int frames)
{
    // Two bytes per sample, so 100 stereo frames ask for 400 bytes.
    int wantedBytes = frames * channels * 2;
    int gotBytes = 0;
    char* buffer = reinterpret_cast<char*>(out);
    while (gotBytes < wantedBytes) {
        int section = 0;
        // One call may deliver less than asked, hence the loop. The arguments select
        // little-endian, two-byte, signed samples.
        long got = ov_read(&vorbis, buffer + gotBytes, wantedBytes - gotBytes, 0, 2, 1, &section);
        if (got == OV_HOLE)
            continue;  // a gap in the data; decoding goes on after it
        if (got <= 0)
            break;  // the end, or damaged data: what came so far stands
        gotBytes += int(got);
    }
    return gotBytes / (channels * 2);
}

bool nOggDecoder::Rewind()
{
    return ov_pcm_seek(&vorbis, 0) == 0;
}
