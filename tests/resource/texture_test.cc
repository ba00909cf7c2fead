/*
 * Builds picture files in memory and checks what the image reader and the texture class make of
 * them. DDS files are put together by hand from a header and raw bytes, JPEG comes from libjpeg
 * and PNG from the program's own writer. The decoding tests pass the bytes straight to
 * nImageReader, while the texture tests write them to the temporary directory and load them
 * through the resource server. Decoded pixels are four bytes in the order red, green, blue, alpha.
 */
#include "resource_fixture.h"
#include "resource/ntexture2.h"
#include "resource/nimagereader.h"
#include "resource/nddsreader.h"
#include "resource/npngwriter.h"
#include "file/nfileserver2.h"
#include <cstring>
#include <jpeglib.h>

namespace {

// Lowest byte first, as DDS stores its numbers, whatever the host's byte order: 124 becomes 7C 00
// 00 00.
void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s.push_back(char((v >> (8 * i)) & 255));
}

// A DDS header for w x h with the pixel format's flags, fourcc, bits and masks.
std::string DdsHeader(int w, int h, uint32_t pfFlags, const char* fourcc, uint32_t bits, const uint32_t masks[4])
{
    std::string s = "DDS ";
    Put32(s, 124);
    Put32(s, 0x1007);
    // The DDS header has the height before the width, the reverse of this function's parameters.
    Put32(s, uint32_t(h));
    Put32(s, uint32_t(w));
    // Pitch, depth and mipmap count, then eleven reserved words.
    for (int i = 0; i < 3 + 11; i++)
        Put32(s, 0);
    Put32(s, 32);
    Put32(s, pfFlags);
    uint32_t cc = 0;
    // The four characters are copied as bytes and written lowest byte first, so on a little-endian
    // host they keep their order in the file.
    if (fourcc)
        std::memcpy(&cc, fourcc, 4);
    Put32(s, cc);
    Put32(s, bits);
    for (int i = 0; i < 4; i++)
        Put32(s, masks ? masks[i] : 0);
    for (int i = 0; i < 5; i++)
        Put32(s, 0);
    // The 4 bytes of the magic plus 31 words of 4 bytes; a field left out or added above shows
    // here.
    EXPECT_EQ(s.size(), 128u);
    return s;
}

std::string EncodeJpeg(const nImage& img)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and may move it as it grows. The
    // pointer and size are final after jpeg_finish_compress, and the buffer is the caller's to
    // free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(img.GetWidth());
    info.image_height = JDIMENSION(img.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(img.GetWidth()) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Three of the four bytes of
    // a pixel are copied, since JPEG has no alpha.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < img.GetWidth(); x++)
            std::memcpy(&row[size_t(x) * 3], img.Pixel(x, int(info.next_scanline)), 3);
        unsigned char* r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// Red rises from left to right and green from top to bottom: with a width of 16, x = 3 gives 3 x
// 255 / 15 = 51. Both sides must be at least 2, because of the division by w - 1 and h - 1. The
// alpha of 200 shows whether a format keeps it.
nImage Gradient(int w, int h)
{
    nImage img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t* p = img.Pixel(x, y);
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = 200;
        }
    return img;
}

}

using TextureTest = ResourceFixture;

// The first four bytes read as the little-endian number 0x281E140A; the red mask 0x00FF0000 picks
// 0x1E, which is 30. In the 16-bit file the five blue bits are all set, and 31 of 31 scales to
// 255.
TEST_F(TextureTest, UncompressedDdsWithMasks)
{
    const uint32_t bgra[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    std::string dds = DdsHeader(2, 1, 0x40 | 0x1, nullptr, 32, bgra);
    const unsigned char pixels[8] = {10, 20, 30, 40, 50, 60, 70, 80};  // B G R A
    dds.append(reinterpret_cast<const char*>(pixels), 8);
    nImage img;
    std::string error;
    ASSERT_TRUE(nImageReader::Decode(dds, img, error)) << error;
    EXPECT_EQ(img.GetWidth(), 2);
    EXPECT_EQ(img.Pixel(0, 0)[0], 30);
    EXPECT_EQ(img.Pixel(0, 0)[2], 10);
    EXPECT_EQ(img.Pixel(1, 0)[3], 80);

    const uint32_t rgb565[4] = {0xF800, 0x07E0, 0x001F, 0};
    std::string dds16 = DdsHeader(1, 1, 0x40, nullptr, 16, rgb565);
    // The length is given because the second byte is zero and would end a plain C string.
    dds16 += std::string("\x1F\x00", 2);  // pure blue, no alpha mask: opaque
    ASSERT_TRUE(nImageReader::Decode(dds16, img, error)) << error;
    EXPECT_EQ(img.Pixel(0, 0)[2], 255);
    EXPECT_EQ(img.Pixel(0, 0)[0], 0);
    EXPECT_EQ(img.Pixel(0, 0)[3], 255);
}

TEST_F(TextureTest, DxtBlocks)
{
    // One 4x4 block: colour 0 red, colour 1 blue, indices 0 for the first
    // row, 1 for the second, 2 and 3 below.
    const unsigned char colorBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    std::string dxt1 = DdsHeader(4, 4, 0x4, "DXT1", 0, nullptr);
    dxt1.append(reinterpret_cast<const char*>(colorBlock), 8);
    nImage img;
    std::string error;
    ASSERT_TRUE(nImageReader::Decode(dxt1, img, error)) << error;
    EXPECT_EQ(img.Pixel(0, 0)[0], 255);
    EXPECT_EQ(img.Pixel(0, 0)[2], 0);
    EXPECT_EQ(img.Pixel(3, 1)[2], 255);
    // Colour 0 is the larger number, 0xF800 against 0x001F, so the block has four colours and
    // index 2 mixes two parts red with one part blue: 255 x 2 / 3 = 170.
    EXPECT_EQ(img.Pixel(2, 2)[0], 170);  // two thirds red

    std::string dxt3 = DdsHeader(4, 4, 0x4, "DXT3", 0, nullptr);
    // Four bits for a texel, the low half first: 0xF0 gives texel 0 the alpha 0 and texel 1 the
    // alpha 15, scaled to 255. The last byte covers texels 14 and 15.
    const unsigned char alpha3[8] = {0xF0, 0, 0, 0, 0, 0, 0, 0xFF};
    dxt3.append(reinterpret_cast<const char*>(alpha3), 8);
    dxt3.append(reinterpret_cast<const char*>(colorBlock), 8);
    ASSERT_TRUE(nImageReader::Decode(dxt3, img, error)) << error;
    EXPECT_EQ(img.Pixel(0, 0)[3], 0);
    EXPECT_EQ(img.Pixel(1, 0)[3], 255);
    EXPECT_EQ(img.Pixel(3, 3)[3], 255);

    std::string dxt5 = DdsHeader(4, 4, 0x4, "DXT5", 0, nullptr);
    const unsigned char alpha5[8] = {255, 0, 0x01, 0, 0, 0, 0, 0};  // texel 0 takes code 1 (alpha 0)
    // In DXT3 and DXT5 the eight alpha bytes come before the colour block. Here the end values are
    // 255 and 0, and texel 1 has code 0, so it takes 255.
    dxt5.append(reinterpret_cast<const char*>(alpha5), 8);
    dxt5.append(reinterpret_cast<const char*>(colorBlock), 8);
    ASSERT_TRUE(nImageReader::Decode(dxt5, img, error)) << error;
    EXPECT_EQ(img.Pixel(0, 0)[3], 0);
    EXPECT_EQ(img.Pixel(1, 0)[3], 255);
}

TEST_F(TextureTest, BrokenDdsFilesAreRefused)
{
    nImage img;
    std::string error;
    // 8 x 8 texels are four blocks of 8 bytes, 32 in all, but just one block follows the header.
    std::string shortDxt = DdsHeader(8, 8, 0x4, "DXT1", 0, nullptr) + std::string(8, '\0');
    EXPECT_FALSE(nImageReader::Decode(shortDxt, img, error));
    EXPECT_FALSE(nImageReader::Decode(DdsHeader(4, 4, 0x4, "ATI2", 0, nullptr), img, error));
    // The length of 5 ends the data right after the magic and one byte, inside the header.
    EXPECT_FALSE(nImageReader::Decode(std::string("DDS \x10", 5), img, error));
    EXPECT_FALSE(nImageReader::Decode(DdsHeader(0, 4, 0x40, nullptr, 32, nullptr), img, error));
    // a header that claims the largest size is refused before a picture that
    // size is made
    const uint32_t bgra[4] = {0xff0000, 0xff00, 0xff, 0xff000000};
    for (const std::string& huge : {DdsHeader(16384, 16384, 0x4, "DXT5", 0, nullptr),
                                    DdsHeader(16384, 16384, 0x40, nullptr, 32, bgra)}) {
        EXPECT_FALSE(nImageReader::Decode(huge, img, error));
        EXPECT_EQ(error, "DDS file is shorter than its size");
        // No Decode in this test succeeds, so img has to be as empty as when it was made. A full
        // picture of this size would take 1 GiB at four bytes a pixel.
        EXPECT_TRUE(img.IsEmpty());
    }
}

TEST_F(TextureTest, PngAndJpegByContentWhateverTheName)
{
    const nImage src = Gradient(16, 8);
    std::string png;
    ASSERT_TRUE(nPngWriter::Encode(src, png));
    WriteFile(Path("looks_like.dds"), png);
    WriteFile(Path("photo.png"), EncodeJpeg(src));
    nResourceServer* rs = nResourceServer::Instance();
    nTexture2* a = static_cast<nTexture2*>(rs->NewResource("ntexture2", "a", nResource::Texture));
    a->SetFilename(Path("looks_like.dds").c_str());
    ASSERT_TRUE(a->Load());
    EXPECT_EQ(a->GetWidth(), 16);
    EXPECT_EQ(a->GetHeight(), 8);
    // PNG loses nothing, so all 512 bytes must match, the alpha of 200 included.
    EXPECT_EQ(std::memcmp(a->GetImage().GetData(), src.GetData(), 16 * 8 * 4), 0);
    // read through the file server, so assigns apply
    nFileServer2::Instance()->SetAssign("textures", dir.c_str());
    nTexture2* b = static_cast<nTexture2*>(rs->NewResource("ntexture2", "b", nResource::Texture));
    b->SetFilename("textures:photo.png");
    ASSERT_TRUE(b->Load());
    EXPECT_EQ(b->GetWidth(), 16);
    // JPEG is lossy, so the red of 255 at the right edge gets a tolerance; the alpha it can't
    // store comes back as 255.
    EXPECT_NEAR(b->GetImage().Pixel(15, 0)[0], 255, 25);
    EXPECT_EQ(b->GetImage().Pixel(3, 3)[3], 255);
}

TEST_F(TextureTest, UnreadableTextureLogsAndStaysUnloaded)
{
    WriteFile(Path("junk.dds"), "not a picture at all");
    nResourceServer* rs = nResourceServer::Instance();
    for (const char* name : {"missing.png", "junk.dds"}) {
        nTexture2* t = static_cast<nTexture2*>(rs->NewResource("ntexture2", name, nResource::Texture));
        std::string path = Path(name);
        t->SetFilename(path.c_str());
        EXPECT_FALSE(t->Load());
        EXPECT_FALSE(t->IsLoaded());
        // The log keeps growing over both rounds, but the path in the message ties it to this
        // file.
        EXPECT_NE(log.text.find("nTexture2: can't load '" + path + "'\n"), std::string::npos);
    }
    EXPECT_NE(log.text.find("neither DDS, PNG nor JPEG"), std::string::npos);
}
