#ifndef ASSETGEN_IMAGE_H
#define ASSETGEN_IMAGE_H

#include <cstdint>
#include <vector>

// Colour components run from 0 to 1.
struct Color
{
    float r, g, b, a = 1.0f;
};

// Linear blend: t = 0 gives a, t = 1 gives b.
Color Mix(const Color& a, const Color& b, float t);
// Scales the colour channels, keeps alpha.
Color Shade(const Color& c, float f);

// An RGBA image with 8 bits per channel, rows top to bottom.
class Image
{
public:
    Image(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    void Set(int x, int y, const Color& c);
    Color Get(int x, int y) const;
    // Red, green, blue, alpha per pixel.
    const std::vector<uint8_t>& Rgba() const { return rgba; }

private:
    int width;
    int height;
    std::vector<uint8_t> rgba;
};

#endif
