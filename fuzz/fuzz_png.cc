// Decodes the input as a PNG picture.
#include "resource/nimagereader.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nImage image;
    std::string error;
    nImageReader::DecodePng(std::string(reinterpret_cast<const char*>(data), size), image, error);
    return 0;
}
