#ifndef N_IMAGE_H
#define N_IMAGE_H
// A decoded picture: RGBA, 8 bits per channel, rows from the top.
#include <cstddef>
#include <cstdint>
#include <vector>

class nImage
{
public:
    nImage() = default;
    nImage(int w, int h) { Resize(w, h); }
    void Resize(int w, int h);
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    bool IsEmpty() const { return width == 0 || height == 0; }
    uint8_t* Pixel(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint8_t* GetData() { return pixels.data(); }
    const uint8_t* GetData() const { return pixels.data(); }
    // Turns the rows upside down (GL reads from the bottom).
    void FlipRows();
    // The fixed pattern drawn in place of a texture that can't be read.
    static nImage Checker(int size, int cells);

private:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

#endif
