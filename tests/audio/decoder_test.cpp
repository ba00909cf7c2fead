/*
 * Writes small sound files and decodes them without opening an audio backend. Good WAV and Ogg
 * files must report their format and give back exactly the frames that were written. Damaged files
 * are made by changing or cutting the bytes of a good one.
 */
#include "audio/naudiodecoder.h"
#include "audio_fixture.h"

namespace {

struct WavCase
{
    int rate, channels, bits, frames;
};

}  // namespace

TEST_F(AudioTest, DecodesWavFilesOfEveryKind)
{
    // The last case has no frames at all: it must still open, and reads from it return 0.
    const WavCase cases[] = {{22050, 1, 16, 11025}, {44100, 2, 16, 4410}, {8000, 1, 8, 4000}, {11025, 2, 8, 0}};
    for (const WavCase& c : cases) {
        std::string path = dir.Path("tone.WAV");
        WriteWav(path, c.rate, c.channels, c.bits, c.frames);
        std::unique_ptr<nAudioDecoder> decoder = nAudioDecoder::Open(path.c_str());
        ASSERT_TRUE(decoder) << c.rate << " " << c.bits;
        EXPECT_EQ(decoder->GetChannels(), c.channels);
        EXPECT_EQ(decoder->GetSampleRate(), c.rate);
        EXPECT_EQ(decoder->GetNumFrames(), c.frames);
        // The buffer has room for ten frames more than the file, which shows that Read stops at
        // the end and returns the true count.
        std::vector<int16_t> samples(size_t(c.frames + 10) * size_t(c.channels));
        EXPECT_EQ(decoder->Read(samples.data(), c.frames + 10), c.frames);
        if (c.frames > 1) {
            EXPECT_EQ(samples[0], 0);  // the tone starts at zero
            // Samples are interleaved, so the second frame starts at the index equal to the
            // channel count.
            EXPECT_GT(samples[size_t(c.channels)], 0) << "the second frame has risen";
        }
        EXPECT_TRUE(decoder->Rewind());
        EXPECT_EQ(decoder->Read(samples.data(), 1), c.frames > 0 ? 1 : 0);
    }
}

TEST_F(AudioTest, DecodesOggFilesToTheirExactLength)
{
    std::string path = dir.Path("tone.ogg");
    // The integer division gives 16537 frames, or 0.74998 seconds, which is why the length below
    // is compared with a tolerance.
    WriteOgg(path, 22050, 1, 22050 * 3 / 4);
    std::unique_ptr<nAudioDecoder> decoder = nAudioDecoder::Open(path.c_str());
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->GetNumFrames(), 22050 * 3 / 4);
    EXPECT_NEAR(decoder->GetLength(), 0.75, 1e-4);
    std::vector<int16_t> samples(30000);
    int total = 0;
    for (int got; (got = decoder->Read(samples.data(), 4096)) > 0;)
        total += got;
    EXPECT_EQ(total, 22050 * 3 / 4);
}

// A cut file plays what it has; a file whose header lies or that is not a
// sound we read is refused.
TEST_F(AudioTest, DamagedAndForeignFiles)
{
    std::string wav = dir.Path("tone.wav");
    WriteWav(wav, 8000, 1, 16, 1000);
    std::vector<uint8_t> bytes = ReadBytes(wav);

    std::string cut = dir.Path("cut.wav");
    // A header of 44 bytes and 200 bytes of sound leave 100 frames of 16-bit mono, although the
    // header still promises 1000.
    WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44 + 200));
    std::unique_ptr<nAudioDecoder> decoder = nAudioDecoder::Open(cut.c_str());
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->GetNumFrames(), 100);

    auto refused = [&](const char* name, std::vector<uint8_t> content) {
        std::string path = dir.Path(name);
        WriteBytes(path, content);
        return !nAudioDecoder::Open(path.c_str());
    };
    std::vector<uint8_t> adpcm = bytes;
    // Byte 20 holds the format tag, where plain PCM is 1.
    adpcm[20] = 2;
    EXPECT_TRUE(refused("adpcm.wav", adpcm));
    std::vector<uint8_t> bits24 = bytes;
    bits24[34] = 24;
    EXPECT_TRUE(refused("bits24.wav", bits24));
    std::vector<uint8_t> hugeFormat = bytes;
    // Bytes 16 and 17 are the low half of the format chunk's size, which now claims at least 65535
    // bytes in a far shorter file.
    hugeFormat[16] = 0xFF;
    hugeFormat[17] = 0xFF;
    EXPECT_TRUE(refused("hugefmt.wav", hugeFormat));
    EXPECT_TRUE(refused("header.wav", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)));
    // The bytes are a good WAV file, so it is the mismatch with the name's ending that gets this
    // one refused.
    EXPECT_TRUE(refused("text.ogg", std::vector<uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_TRUE(refused("tone.mp3", bytes));
    EXPECT_FALSE(nAudioDecoder::Open(dir.Path("missing.wav").c_str()));
}
