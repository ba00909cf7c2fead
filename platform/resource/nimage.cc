/*
 * Sizes, flips and fills the RGBA pixel buffer.
 */
#include "resource/nimage.h"
#include <algorithm>

void nImage::Resize(int w, int h)
{
    width = w;
    height = h;
    // Clears every pixel even when the size stays the same, and may move the buffer, so earlier
    // pixel pointers go stale.
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
}

void nImage::FlipRows()
{
    size_t rowBytes = size_t(width) * 4;
    // With an odd height the middle row stays put.
    for (int y = 0; y < height / 2; y++)
        std::swap_ranges(Pixel(0, y), Pixel(0, y) + rowBytes, Pixel(0, height - 1 - y));
}

nImage nImage::Checker(int size, int cells)
{
    nImage img(size, size);
    // At least 1, or more cells than pixels would divide by zero below.
    int cell = std::max(1, size / cells);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            bool odd = ((x / cell) + (y / cell)) & 1;
            uint8_t* p = img.Pixel(x, y);
            p[0] = odd ? 255 : 40;
            p[1] = odd ? 0 : 40;
            p[2] = odd ? 255 : 40;
            p[3] = 255;
        }
    return img;
}
