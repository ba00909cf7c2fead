#ifndef ASSETGEN_DDSWRITER_H
#define ASSETGEN_DDSWRITER_H

#include <string>

#include "assetgen/bytebuffer.h"
#include "assetgen/image.h"

// Uncompressed 32-bit DDS (A8R8G8B8: bytes B, G, R, A per pixel), one
// surface, no mipmaps, rows top to bottom.
class DdsWriter
{
public:
    static ByteBuffer Encode(const Image& image);
    static bool Write(const std::string& path, const Image& image);
};

#endif
