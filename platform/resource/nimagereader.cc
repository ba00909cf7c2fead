/*
 * Recognises a picture by its leading bytes and decodes it to RGBA through nDdsReader, libpng or
 * libjpeg. Decode only chooses; DecodePng and DecodeJpeg each open the data, refuse sides over
 * 16384, size `out` and then fill it. Because `out` is sized before the pixels are read, a PNG or
 * JPEG that fails midway can leave it resized and partly filled.
 */
#include "resource/nimagereader.h"
#include "resource/nddsreader.h"
#include <png.h>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <jpeglib.h>

bool nImageReader::Decode(const std::string& data, nImage& out, std::string& error)
{
    static const unsigned char pngMagic[4] = {0x89, 'P', 'N', 'G'};
    static const unsigned char jpegMagic[3] = {0xFF, 0xD8, 0xFF};
    if (nDdsReader::IsDds(data))
        return nDdsReader::Decode(data, out, error);
    if (data.size() >= 4 && std::memcmp(data.data(), pngMagic, 4) == 0)
        return DecodePng(data, out, error);
    if (data.size() >= 3 && std::memcmp(data.data(), jpegMagic, 3) == 0)
        return DecodeJpeg(data, out, error);
    error = "neither DDS, PNG nor JPEG";
    return false;
}

bool nImageReader::DecodePng(const std::string& data, nImage& out, std::string& error)
{
    png_image image;
    // libpng's simplified API wants the struct zeroed and the version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = image.message;
        return false;
    }
    // Makes libpng convert whatever the file holds, palette or grey included, to the four bytes
    // per pixel nImage stores.
    image.format = PNG_FORMAT_RGBA;
    if (image.width > 16384 || image.height > 16384) {
        // The begin call allocated read state, which has to be freed when the read isn't finished.
        png_image_free(&image);
        error = "PNG too large";
        return false;
    }
    out.Resize(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, out.GetData(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {

struct JpegError
{
    // Must stay the first member: JpegFail casts the jpeg_error_mgr pointer back to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return, so this saves the message and jumps back into
// DecodeJpeg.
void JpegFail(j_common_ptr info)
{
    JpegError* err = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, err->message);
    longjmp(err->jump, 1);
}

}

bool nImageReader::DecodeJpeg(const std::string& data, nImage& out, std::string& error)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // Set before the first libjpeg call that can fail, since JpegFail needs a valid jump target.
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), (unsigned long)data.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width > 16384 || info.output_height > 16384) {
        jpeg_destroy_decompress(&info);
        error = "JPEG too large";
        return false;
    }
    out.Resize(int(info.output_width), int(info.output_height));
    std::vector<unsigned char> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which advances output_scanline.
        int y = int(info.output_scanline);
        unsigned char* rowPtr = row.data();
        jpeg_read_scanlines(&info, &rowPtr, 1);
        for (int x = 0; x < out.GetWidth(); x++) {
            uint8_t* p = out.Pixel(x, y);
            std::memcpy(p, &row[size_t(x) * 3], 3);
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
