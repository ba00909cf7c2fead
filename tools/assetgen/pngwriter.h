#ifndef ASSETGEN_PNGWRITER_H
#define ASSETGEN_PNGWRITER_H

#include <string>

#include "assetgen/image.h"

// 8-bit RGBA PNG through libpng.
class PngWriter
{
public:
    static bool Write(const std::string& path, const Image& image);
};

#endif
