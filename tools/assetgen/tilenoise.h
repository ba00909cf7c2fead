#ifndef ASSETGEN_TILENOISE_H
#define ASSETGEN_TILENOISE_H

#include <cstdint>

// Value noise on an integer lattice that wraps, so a texture sampling one
// whole period in each direction tiles without seams.
class TileNoise
{
public:
    explicit TileNoise(uint32_t seed) : seed(seed) {}

    // A repeatable value in [0, 1) for a lattice cell.
    float Cell(int x, int y) const;
    // Smooth noise in [0, 1); x repeats every periodX lattice units, y every periodY.
    float Value(float x, float y, int periodX, int periodY) const;
    // Octaves of Value, each of double frequency and half weight, in [0, 1).
    // The coordinates are fractions (0..1) of one tile.
    float Fbm(float u, float v, int periodX, int periodY, int octaves) const;

private:
    uint32_t seed;
};

#endif
