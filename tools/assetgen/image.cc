/*
 * Keeps pixels as bytes but takes and returns float colours, so a colour read back with Get is the
 * one given to Set after clamping and rounding to steps of 1/255.
 */
#include "assetgen/image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Clamping first keeps 1.2 at 255 instead of wrapping round; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}

Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
            a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(const Color& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Image::Image(int width, int height)
    : width(width), height(height), rgba(static_cast<size_t>(width) * height * 4, 0)
{
}

void Image::Set(int x, int y, const Color& c)
{
    assert(x >= 0 && x < width && y >= 0 && y < height);
    // Rows are stored one after another: with width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Image::Get(int x, int y) const
{
    assert(x >= 0 && x < width && y >= 0 && y < height);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}
