#ifndef N_IMAGEREADER_H
#define N_IMAGEREADER_H
// Decodes PNG, JPEG and DDS pictures, chosen by the data's content.
#include "resource/nimage.h"
#include <string>

class nImageReader
{
public:
    // False with the reason in `error`.
    static bool Decode(const std::string& data, nImage& out, std::string& error);
    static bool DecodePng(const std::string& data, nImage& out, std::string& error);
    static bool DecodeJpeg(const std::string& data, nImage& out, std::string& error);
};

#endif
