#ifndef N_PNGWRITER_H
#define N_PNGWRITER_H
// Encodes a picture as PNG.
#include "resource/nimage.h"
#include <string>

class nPngWriter
{
public:
    static bool Encode(const nImage& image, std::string& out);
    // Writes the PNG file through the file server.
    static bool Save(const nImage& image, const char* path);
};

#endif
