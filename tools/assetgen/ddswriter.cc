/*
 * Lays an image out in memory as a DDS stream: the tag, a header written field by field, then the
 * pixels. The order of the calls is the file layout, so no field can be moved or dropped alone.
 */
#include "assetgen/ddswriter.h"

namespace {

const uint32_t DDSD_CAPS = 0x1;
const uint32_t DDSD_HEIGHT = 0x2;
const uint32_t DDSD_WIDTH = 0x4;
const uint32_t DDSD_PITCH = 0x8;
const uint32_t DDSD_PIXELFORMAT = 0x1000;
const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_RGB = 0x40;
const uint32_t DDSCAPS_TEXTURE = 0x1000;

void PixelFormat(ByteBuffer& b)
{
    b.U32(32);  // structure size
    b.U32(DDPF_RGB | DDPF_ALPHAPIXELS);
    b.U32(0);   // no four-character code
    b.U32(32);  // bits per pixel
    b.U32(0x00FF0000);  // red mask
    b.U32(0x0000FF00);  // green mask
    b.U32(0x000000FF);  // blue mask
    b.U32(0xFF000000);  // alpha mask
}

}

ByteBuffer DdsWriter::Encode(const Image& image)
{
    ByteBuffer b;
    b.Tag("DDS ");
    b.U32(124);  // header size
    b.U32(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT);
    b.U32(static_cast<uint32_t>(image.Height()));
    b.U32(static_cast<uint32_t>(image.Width()));
    b.U32(static_cast<uint32_t>(image.Width()) * 4);  // pitch
    b.U32(0);  // depth
    b.U32(0);  // mipmap count
    // These reserved words count towards the 124 bytes declared above: 7 + 11 + 8 + 5 words of
    // four bytes.
    for (int i = 0; i < 11; ++i)
        b.U32(0);
    PixelFormat(b);
    b.U32(DDSCAPS_TEXTURE);
    for (int i = 0; i < 4; ++i)  // caps2..4, reserved
        b.U32(0);
    const std::vector<uint8_t>& rgba = image.Rgba();
    // Red and blue swap places to match the masks: stored bytes 10, 20, 30, 255 go out as 30, 20,
    // 10, 255.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        b.U8(rgba[i + 2]);
        b.U8(rgba[i + 1]);
        b.U8(rgba[i]);
        b.U8(rgba[i + 3]);
    }
    return b;
}

bool DdsWriter::Write(const std::string& path, const Image& image)
{
    return Encode(image).Save(path);
}
