#ifndef ASSETGEN_BYTEBUFFER_H
#define ASSETGEN_BYTEBUFFER_H

#include <cstdint>
#include <string>
#include <vector>

// Collects a little-endian binary file and saves it in one go.
class ByteBuffer
{
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    // Four characters of a tag such as "RIFF".
    void Tag(const char* fourChars);
    void Append(const uint8_t* data, size_t size);

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    // Writes the bytes to the file; false with a message on stderr when it fails.
    bool Save(const std::string& path) const;

private:
    std::vector<uint8_t> bytes;
};

#endif
