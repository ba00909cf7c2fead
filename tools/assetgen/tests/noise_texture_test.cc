/*
 * Checks that the tile noise repeats after one unit and stays in [0, 1), and that the painted
 * cursor has its tip, body, rim and clear corners where expected.
 */
#include <gtest/gtest.h>

#include "assetgen/textures.h"
#include "assetgen/tilenoise.h"

namespace {

// Seamless textures rest on the noise repeating after one tile.
TEST(TileNoise, RepeatsAfterOneTileInBothDirections)
{
    const TileNoise noise(42);
    for (float u : {0.0f, 0.13f, 0.5f, 0.97f})
        for (float v : {0.0f, 0.31f, 0.77f}) {
            float here = noise.Fbm(u, v, 3, 5, 4);
            // Adding 1.0 rounds off low bits of the coordinate, so the match is within 1e-4 rather
            // than exact.
            EXPECT_NEAR(here, noise.Fbm(u + 1.0f, v, 3, 5, 4), 1e-4f) << u << ", " << v;
            EXPECT_NEAR(here, noise.Fbm(u, v + 1.0f, 3, 5, 4), 1e-4f) << u << ", " << v;
            EXPECT_GE(here, 0.0f);
            EXPECT_LT(here, 1.0f);
        }
}

TEST(Cursor, TipIsOpaqueAtTheHotSpotAndTheRestOfTheSquareIsClear)
{
    const Image cursor = textures::Cursor();
    ASSERT_EQ(cursor.Width(), 32);
    ASSERT_EQ(cursor.Height(), 32);
    EXPECT_GT(cursor.Get(0, 0).a, 0.5f);
    // The pixel's centre is 3.5 from the arrow's left edge, well past the rim.
    const Color body = cursor.Get(3, 10);
    EXPECT_EQ(body.a, 1.0f);
    EXPECT_GT(body.r, 0.9f);                 // white inside
    EXPECT_LT(cursor.Get(0, 10).r, 0.1f);    // black rim
    EXPECT_EQ(cursor.Get(31, 0).a, 0.0f);
    EXPECT_EQ(cursor.Get(31, 31).a, 0.0f);
    EXPECT_EQ(cursor.Get(20, 5).a, 0.0f);
}

}
