#ifndef N_DDSREADER_H
#define N_DDSREADER_H
// Decodes the top level of a DDS file: uncompressed RGB(A) with bit masks,
// and the block-compressed DXT1, DXT3 and DXT5.
#include "resource/nimage.h"
#include <string>

class nDdsReader
{
public:
    static bool IsDds(const std::string& data);
    // False with the reason in `error` for a file it cannot decode.
    static bool Decode(const std::string& data, nImage& out, std::string& error);

private:
    // Both check the data's size before they size the picture.
    static bool DecodeMasked(const uint8_t* src, size_t size, int bits, const uint32_t masks[4],
                             int width, int height, nImage& out);
    static bool DecodeDxt(const uint8_t* src, size_t size, int kind, int width, int height, nImage& out);
    static void DecodeColorBlock(const uint8_t* block, bool dxt1, uint8_t colors[16][4]);
};

#endif
