/*
 * Turns the bytes of a DDS file into an RGBA picture. Decode checks the magic, header and
 * dimensions, then lets the pixel format flags choose the path: DecodeDxt for a four-character
 * code, DecodeMasked for plain pixels. DecodeDxt walks 4x4 blocks, takes their colours from
 * DecodeColorBlock and works out DXT3 and DXT5 alpha itself, while DecodeMasked cuts each channel
 * out with Channel. Both refuse short data before resizing `out`, so a failed decode leaves the
 * picture as it was.
 */
#include "resource/nddsreader.h"
#include <cstring>

namespace {

const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_FOURCC = 0x4;
const uint32_t DDPF_RGB = 0x40;
const uint32_t DDPF_LUMINANCE = 0x20000;
// The 4 magic bytes plus the 124-byte header.
const size_t HeaderSize = 128;

// Joins single bytes, lowest first, so `p` needs no alignment and the machine's byte order doesn't
// matter.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Scales the bits of `value` under `mask` to 0..255; 255 when the mask is empty.
uint8_t Channel(uint32_t value, uint32_t mask, uint8_t missing)
{
    // An empty mask must leave here, since the loop below would find no set bit to stop at.
    if (!mask)
        return missing;
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    // With mask 0xF800 the shift is 11 and max is 31, so value 0x8000 gives 16 * 255 / 31 = 131.
    uint32_t max = mask >> shift;
    return uint8_t(((value & mask) >> shift) * 255 / max);
}

}

bool nDdsReader::IsDds(const std::string& data)
{
    return data.size() >= 4 && std::memcmp(data.data(), "DDS ", 4) == 0;
}

bool nDdsReader::Decode(const std::string& data, nImage& out, std::string& error)
{
    if (!IsDds(data) || data.size() < HeaderSize) {
        error = "not a DDS file";
        return false;
    }
    // Offsets from `h` start after the magic: h + 8 is byte 12 of the file.
    const uint8_t* h = reinterpret_cast<const uint8_t*>(data.data()) + 4;
    if (ReadU32(h) != 124) {
        error = "bad DDS header size";
        return false;
    }
    uint32_t height = ReadU32(h + 8);
    uint32_t width = ReadU32(h + 12);
    const uint8_t* pf = h + 72;
    uint32_t pfFlags = ReadU32(pf + 4);
    uint32_t fourcc = ReadU32(pf + 8);
    uint32_t bits = ReadU32(pf + 12);
    uint32_t masks[4] = {ReadU32(pf + 16), ReadU32(pf + 20), ReadU32(pf + 24), ReadU32(pf + 28)};
    // The upper limit also keeps the int casts and the size products further on in range.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        error = "bad DDS size";
        return false;
    }
    const uint8_t* src = reinterpret_cast<const uint8_t*>(data.data()) + HeaderSize;
    size_t size = data.size() - HeaderSize;
    if (pfFlags & DDPF_FOURCC) {
        int kind = 0;
        if (fourcc == ReadU32(reinterpret_cast<const uint8_t*>("DXT1"))) kind = 1;
        else if (fourcc == ReadU32(reinterpret_cast<const uint8_t*>("DXT3"))) kind = 3;
        else if (fourcc == ReadU32(reinterpret_cast<const uint8_t*>("DXT5"))) kind = 5;
        if (!kind) {
            error = "unsupported DDS compression";
            return false;
        }
        if (!DecodeDxt(src, size, kind, int(width), int(height), out)) {
            error = "DDS file is shorter than its size";
            return false;
        }
        return true;
    }
    if (!(pfFlags & (DDPF_RGB | DDPF_LUMINANCE)) || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported DDS pixel format";
        return false;
    }
    // The alpha mask counts only when its flag is set; zeroed, it makes Channel return 255, fully
    // opaque.
    if (!(pfFlags & DDPF_ALPHAPIXELS))
        masks[3] = 0;
    // Luminance has a single mask, so repeating it for green and blue gives grey.
    if (pfFlags & DDPF_LUMINANCE)
        masks[1] = masks[2] = masks[0];
    if (!DecodeMasked(src, size, int(bits), masks, int(width), int(height), out)) {
        error = "DDS file is shorter than its size";
        return false;
    }
    return true;
}

bool nDdsReader::DecodeMasked(const uint8_t* src, size_t size, int bits, const uint32_t masks[4],
                              int width, int height, nImage& out)
{
    size_t bytesPerPixel = size_t(bits) / 8;
    // Rows are read back to back without padding: 100x50 at 24 bits needs 15000 bytes. Data beyond
    // that, such as smaller mip levels, is ignored.
    if (size < bytesPerPixel * size_t(width) * size_t(height))
        return false;
    out.Resize(width, height);
    for (int y = 0; y < out.GetHeight(); y++)
        for (int x = 0; x < out.GetWidth(); x++) {
            uint32_t v = 0;
            for (size_t b = 0; b < bytesPerPixel; b++)
                v |= uint32_t(src[b]) << (8 * b);
            src += bytesPerPixel;
            uint8_t* p = out.Pixel(x, y);
            p[0] = Channel(v, masks[0], 0);
            p[1] = Channel(v, masks[1], 0);
            p[2] = Channel(v, masks[2], 0);
            p[3] = Channel(v, masks[3], 255);
        }
    return true;
}

// The 8 bytes are two 5-6-5 end colours and sixteen 2-bit palette indices. Ends 0xF800 (red) and
// 0x001F (blue) give the in-between colours (170, 0, 85) and (85, 0, 170).
void nDdsReader::DecodeColorBlock(const uint8_t* block, bool dxt1, uint8_t colors[16][4])
{
    uint16_t c[2] = {uint16_t(block[0] | (block[1] << 8)), uint16_t(block[2] | (block[3] << 8))};
    uint8_t palette[4][4];
    for (int i = 0; i < 2; i++) {
        palette[i][0] = uint8_t(((c[i] >> 11) & 31) * 255 / 31);
        palette[i][1] = uint8_t(((c[i] >> 5) & 63) * 255 / 63);
        palette[i][2] = uint8_t((c[i] & 31) * 255 / 31);
        palette[i][3] = 255;
    }
    // In DXT1 the order of the ends picks the mode: first not greater than second means three
    // colours, with index 3 as transparent black. DXT3 and DXT5 use four colours in either order.
    bool fourColors = !dxt1 || c[0] > c[1];
    for (int k = 0; k < 3; k++) {
        if (fourColors) {
            palette[2][k] = uint8_t((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = uint8_t((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
            palette[2][k] = uint8_t((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColors ? 255 : 0;
    uint32_t lookup = ReadU32(block + 4);
    for (int i = 0; i < 16; i++)
        std::memcpy(colors[i], palette[(lookup >> (2 * i)) & 3], 4);
}

bool nDdsReader::DecodeDxt(const uint8_t* src, size_t size, int kind, int width, int height, nImage& out)
{
    size_t blockBytes = kind == 1 ? 8 : 16;
    // Rounds up, as a partly covered block is still stored whole: 10x6 pixels take 3x2 blocks, 48
    // bytes in DXT1 and 96 in the other kinds.
    int bw = (width + 3) / 4;
    int bh = (height + 3) / 4;
    if (size < blockBytes * size_t(bw) * size_t(bh))
        return false;
    out.Resize(width, height);
    for (int by = 0; by < bh; by++)
        for (int bx = 0; bx < bw; bx++, src += blockBytes) {
            // The 16-byte kinds put 8 bytes of alpha ahead of the colour block.
            const uint8_t* colorBlock = kind == 1 ? src : src + 8;
            uint8_t colors[16][4];
            DecodeColorBlock(colorBlock, kind == 1, colors);
            uint8_t alpha[16];
            for (int i = 0; i < 16; i++)
                alpha[i] = colors[i][3];
            if (kind == 3) {
                // Two pixels share a byte, the even one in the low half. Times 17 spreads 0..15
                // over 0..255, so 8 becomes 136.
                for (int i = 0; i < 16; i++)
                    alpha[i] = uint8_t(((src[i / 2] >> (4 * (i & 1))) & 15) * 17);
            } else if (kind == 5) {
                uint8_t a[8] = {src[0], src[1]};
                // Ends 200 and 60 give six steps between them, from 180 down to 80. Swapped to 60
                // and 200 they give four, 88 to 172, and entries 6 and 7 become 0 and 255.
                for (int i = 2; i < 8; i++) {
                    if (a[0] > a[1])
                        a[i] = uint8_t(((8 - i) * a[0] + (i - 1) * a[1]) / 7);
                    else
                        a[i] = i < 6 ? uint8_t(((6 - i) * a[0] + (i - 1) * a[1]) / 5) : (i == 6 ? 0 : 255);
                }
                // The sixteen 3-bit indices cross byte borders, so the 48 bits are gathered before
                // being split.
                uint64_t bitsA = 0;
                for (int i = 0; i < 6; i++)
                    bitsA |= uint64_t(src[2 + i]) << (8 * i);
                for (int i = 0; i < 16; i++)
                    alpha[i] = a[(bitsA >> (3 * i)) & 7];
            }
            for (int i = 0; i < 16; i++) {
                int x = bx * 4 + (i & 3);
                int y = by * 4 + (i >> 2);
                // Blocks on the right and bottom edges can reach past the picture; at width 5 the
                // second block keeps one column.
                if (x >= out.GetWidth() || y >= out.GetHeight())
                    continue;
                uint8_t* p = out.Pixel(x, y);
                std::memcpy(p, colors[i], 3);
                p[3] = alpha[i];
            }
        }
    return true;
}
