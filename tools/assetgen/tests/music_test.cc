/*
 * Checks the two music pieces end to end: each is rendered, written as an Ogg Vorbis file in the
 * test temp folder and reopened with vorbisfile to compare channels, rate, length and loudness. A
 * separate test checks the melody length against the chords without rendering.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>

#include "assetgen/music.h"
#include "assetgen/synth.h"
#include "assetgen/vorbiswriter.h"

namespace {

struct PieceCase
{
    const char* name;
    music::Piece (*make)();
};

class MusicTest : public testing::TestWithParam<PieceCase> {};

TEST_P(MusicTest, OggDecodesToThePiecesDuration)
{
    const music::Piece piece = GetParam().make();
    const double seconds = music::Duration(piece);
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 30.0);
    const std::string path = (std::filesystem::path(testing::TempDir()) / (piece.title + ".ogg")).string();
    ASSERT_TRUE(VorbisWriter::Write(path, music::Render(piece), 2, synth::kRate, 0.4f, piece.title));

    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, synth::kRate);
    // ov_pcm_total counts frames, not single values, so no factor for the two channels is needed.
    EXPECT_EQ(ov_pcm_total(&vf, -1), synth::Frames(seconds));

    // Decoding it all gives the same count, and music rather than silence.
    long frames = 0;
    double energy = 0.0;
    float** pcm;
    int section;
    long n;
    // 0 means the end and a negative value an error; either ends the loop, and stopping early
    // shows up as a wrong frame count.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < n; ++i)
            energy += pcm[0][i] * pcm[0][i] + pcm[1][i] * pcm[1][i];
        frames += n;
    }
    ov_clear(&vf);
    EXPECT_EQ(frames, synth::Frames(seconds));
    // RMS over both channels: each frame added two squares, hence 2 * frames.
    EXPECT_GT(std::sqrt(energy / (2.0 * frames)), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Pieces, MusicTest,
                         testing::Values(PieceCase{"Yard", music::Yard}, PieceCase{"Hall", music::Hall}),
                         [](const testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

TEST(Music, MelodiesFillEveryBar)
{
    for (const music::Piece& piece : {music::Yard(), music::Hall()})
        EXPECT_EQ(piece.melody.size(), piece.chords.size() * 8) << piece.title;
}

}
