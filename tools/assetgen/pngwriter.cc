/*
 * Hands the whole image to libpng in one call; on failure it prints libpng's own message and
 * returns false.
 */
#include "assetgen/pngwriter.h"

#include <png.h>

#include <cstdio>

bool PngWriter::Write(const std::string& path, const Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // The second 0 is the row stride and means tightly packed rows, as Image keeps them.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Rgba().data(), 0, nullptr)) {
        std::fprintf(stderr, "assetgen: can't write '%s': %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}
