// Decodes the input as a DDS picture.
#include "resource/nddsreader.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nImage image;
    std::string error;
    nDdsReader::Decode(std::string(reinterpret_cast<const char*>(data), size), image, error);
    return 0;
}
