/*
 * Checks the WAV, DDS and PNG writers at byte level. WAV and DDS are encoded in memory, and their
 * header fields are read back at fixed offsets with small little-endian readers. PNG goes through
 * a real file and libpng's own reader, which must return the image's RGBA bytes. The failure tests
 * write under missing folders and expect false.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>

#include "assetgen/ddswriter.h"
#include "assetgen/pngwriter.h"
#include "assetgen/wavwriter.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to unsigned first, because a byte of 128 or more shifted left by 24
    // would reach the sign bit of an int. The caller must make sure that at + 3 lies inside b.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

std::string Tag(const std::vector<uint8_t>& b, size_t at)
{
    return std::string(b.begin() + at, b.begin() + at + 4);
}

std::string TempFile(const std::string& name)
{
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

struct WavCase
{
    int channels;
    int rate;
};

class WavWriterTest : public testing::TestWithParam<WavCase> {};

TEST_P(WavWriterTest, HeaderFieldsAndLengthMatchTheSamples)
{
    const WavCase c = GetParam();
    // Six values divide evenly into one or two channels, and the last two lie beyond full scale to
    // force clipping.
    const std::vector<float> samples{0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    const std::vector<uint8_t> b = WavWriter::Encode(samples, c.channels, c.rate).Bytes();

    // 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header, then two per sample.
    // Stopping on a mismatch keeps the fixed-offset reads below inside the vector.
    ASSERT_EQ(b.size(), 44u + 2 * samples.size());
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), c.channels);
    EXPECT_EQ(U32(b, 24), static_cast<uint32_t>(c.rate));
    // Both layouts give 88200 bytes a second, so the channel and rate checks above are what tell
    // them apart.
    EXPECT_EQ(U32(b, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(U16(b, 32), c.channels * 2);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), 2 * samples.size());
    // Rounded to 16 bits; out-of-range values clip instead of wrapping.
    const int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};
    // 0.5 * 32767 = 16383.5 rounds up to 16384, and -1 maps to -32767, not -32768.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), expected[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, WavWriterTest, testing::Values(WavCase{1, 44100}, WavCase{2, 22050}));

TEST(WavWriter, WritesTheEncodedBytesToTheFile)
{
    const std::string path = TempFile("writer.wav");
    const std::vector<float> samples(1000, 0.25f);
    ASSERT_TRUE(WavWriter::Write(path, samples, 1, 44100));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2000u);
}

TEST(WavWriter, FailsOnAPathThatCannotBeWritten)
{
    EXPECT_FALSE(WavWriter::Write(TempFile("missing/folder/x.wav"), {0.0f}, 1, 44100));
}

TEST(DdsWriter, WritesAnUncompressedBgraHeaderAndPixels)
{
    Image image(3, 2);
    // Green 0.5 * 255 = 127.5 becomes 0x80 and alpha 63.75 becomes 0x40 in the word expected
    // below.
    image.Set(1, 0, Color{1.0f, 0.5f, 0.0f, 0.25f});
    const std::vector<uint8_t> b = DdsWriter::Encode(image).Bytes();

    ASSERT_EQ(b.size(), 128u + 3 * 2 * 4);
    EXPECT_EQ(Tag(b, 0), "DDS ");
    EXPECT_EQ(U32(b, 4), 124u);
    EXPECT_EQ(U32(b, 8), 0x100Fu);  // caps, height, width, pitch, pixel format
    EXPECT_EQ(U32(b, 12), 2u);      // height
    EXPECT_EQ(U32(b, 16), 3u);      // width
    EXPECT_EQ(U32(b, 20), 12u);     // pitch
    EXPECT_EQ(U32(b, 28), 0u);      // no mipmaps
    EXPECT_EQ(U32(b, 76), 32u);     // pixel format size
    EXPECT_EQ(U32(b, 80), 0x41u);   // RGB with alpha
    EXPECT_EQ(U32(b, 84), 0u);      // no four-character code
    EXPECT_EQ(U32(b, 88), 32u);
    EXPECT_EQ(U32(b, 92), 0x00FF0000u);
    EXPECT_EQ(U32(b, 96), 0x0000FF00u);
    EXPECT_EQ(U32(b, 100), 0x000000FFu);
    EXPECT_EQ(U32(b, 104), 0xFF000000u);
    EXPECT_EQ(U32(b, 108), 0x1000u);  // texture
    // Pixel (1, 0) as one little-endian A8R8G8B8 word.
    EXPECT_EQ(U32(b, 128 + 4), 0x40FF8000u);
    EXPECT_EQ(U32(b, 128), 0u);
}

TEST(PngWriter, RoundTripsThroughLibpng)
{
    Image image(5, 4);
    // 4, 3 and 7 are the largest x, y and x + y, so red, green and alpha each run from 0 to 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            image.Set(x, y, Color{x / 4.0f, y / 3.0f, 0.5f, (x + y) / 7.0f});
    const std::string path = TempFile("roundtrip.png");
    ASSERT_TRUE(PngWriter::Write(path, image));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
    EXPECT_EQ(png.width, 5u);
    EXPECT_EQ(png.height, 4u);
    // Chosen between the two read calls, the format makes libpng convert to 8-bit RGBA.
    // PNG_IMAGE_SIZE depends on it, so the buffer is sized afterwards.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) << png.message;
    EXPECT_EQ(pixels, image.Rgba());
}

TEST(PngWriter, FailsOnAPathThatCannotBeWritten)
{
    EXPECT_FALSE(PngWriter::Write(TempFile("missing/folder/x.png"), Image(2, 2)));
}

}
