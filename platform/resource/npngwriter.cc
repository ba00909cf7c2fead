/*
 * Encodes an nImage as PNG in memory with libpng; Save then hands the bytes to the file server.
 * Either step failing makes Save return false.
 */
#include "resource/npngwriter.h"
#include <png.h>
#include "file/nfileserver2.h"
#include <cstring>

bool nPngWriter::Encode(const nImage& image, std::string& out)
{
    png_image desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.version = PNG_IMAGE_VERSION;
    desc.width = png_uint_32(image.GetWidth());
    desc.height = png_uint_32(image.GetHeight());
    desc.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed, so the picture is encoded twice:
    // once to measure, once to write.
    if (!png_image_write_to_memory(&desc, nullptr, &size, 0, image.GetData(), 0, nullptr))
        return false;
    out.resize(size);
    return png_image_write_to_memory(&desc, out.data(), &size, 0, image.GetData(), 0, nullptr) != 0;
}

bool nPngWriter::Save(const nImage& image, const char* path)
{
    std::string data;
    if (!Encode(image, data))
        return false;
    return nFileServer2::Instance()->WriteFile(path, data);
}
