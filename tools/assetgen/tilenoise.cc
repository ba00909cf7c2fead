/*
 * Hashes lattice corners into repeatable values, blends the four around a point and sums octaves
 * of the result. Corner indices are reduced by the period before they are hashed, which is what
 * makes opposite edges of a tile meet.
 */
#include "assetgen/tilenoise.h"

#include <cmath>

namespace {

int Wrap(int i, int period)
{
    // The remainder keeps the sign of i, so -1 with period 8 gives -1 and then 7.
    int m = i % period;
    return m < 0 ? m + period : m;
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

}

float TileNoise::Cell(int x, int y) const
{
    // A small integer hash (lowbias32 style mixing).
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return (h >> 8) / 16777216.0f;
}

float TileNoise::Value(float x, float y, int periodX, int periodY) const
{
    float fx = std::floor(x);
    float fy = std::floor(y);
    int x0 = Wrap(static_cast<int>(fx), periodX);
    int y0 = Wrap(static_cast<int>(fy), periodY);
    int x1 = Wrap(x0 + 1, periodX);
    int y1 = Wrap(y0 + 1, periodY);
    float tx = Smooth(x - fx);
    float ty = Smooth(y - fy);
    float top = Lerp(Cell(x0, y0), Cell(x1, y0), tx);
    float bottom = Lerp(Cell(x0, y1), Cell(x1, y1), tx);
    return Lerp(top, bottom, ty);
}

float TileNoise::Fbm(float u, float v, int periodX, int periodY, int octaves) const
{
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * Value(u * periodX, v * periodY, periodX, periodY);
        total += weight;
        weight *= 0.5f;
        // Periods double with the frequency, so each octave still spans the tile in whole periods.
        periodX *= 2;
        periodY *= 2;
    }
    return sum / total;
}
