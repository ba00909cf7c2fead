#ifndef N_TYPES_H
#define N_TYPES_H
// Basic types shared by the whole engine layer.
#include <cstdint>
#include <cstddef>

typedef uint32_t nFourCC;

// 'ABCD' as a four-character code, first character most significant.
constexpr nFourCC MAKE_FOURCC(char a, char b, char c, char d)
{
    return (nFourCC(uint8_t(a)) << 24) | (nFourCC(uint8_t(b)) << 16) | (nFourCC(uint8_t(c)) << 8) | nFourCC(uint8_t(d));
}

// Writes the four characters of a code into buf (at least 5 bytes).
inline const char* n_fourcc2str(nFourCC code, char* buf)
{
    buf[0] = char(code >> 24);
    buf[1] = char(code >> 16);
    buf[2] = char(code >> 8);
    buf[3] = char(code);
    buf[4] = 0;
    return buf;
}

#endif
