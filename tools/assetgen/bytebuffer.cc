/*
 * Appends numbers low byte first whatever the machine's own order, so U32(0x12345678) adds 78 56
 * 34 12, and writes the collected bytes to a file in one call.
 */
#include "assetgen/bytebuffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void ByteBuffer::U16(uint16_t v)
{
    U8(v & 0xFF);
    U8(v >> 8);
}

void ByteBuffer::U32(uint32_t v)
{
    U16(v & 0xFFFF);
    U16(v >> 16);
}

void ByteBuffer::Tag(const char* fourChars)
{
    Append(reinterpret_cast<const uint8_t*>(fourChars), 4);
}

void ByteBuffer::Append(const uint8_t* data, size_t size)
{
    bytes.insert(bytes.end(), data, data + size);
}

bool ByteBuffer::Save(const std::string& path) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Kept before fclose, which may change errno and would hide the reason for a failed open or
    // write.
    int err = errno;
    if (f && std::fclose(f) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok)
        std::fprintf(stderr, "assetgen: can't write '%s': %s\n", path.c_str(), std::strerror(err));
    return ok;
}
