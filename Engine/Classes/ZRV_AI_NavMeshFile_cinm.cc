// The compact binary form: little-endian, no header, no padding.
#include "ZRV_AI_NavMeshFile.h"
#include <cstring>

namespace {

// Reads the file's values in order; every read checks what is left.
class ByteReader
{
public:
    explicit ByteReader(const std::string& data) : m_data(data) {}

    // The reads below index the data directly, so has() must have covered their bytes first. The
    // parser never reads past what it has checked, so m_pos stays within the size and the unsigned
    // subtraction cannot wrap.
    bool has(size_t bytes) const { return m_data.size() - m_pos >= bytes; }
    std::uint32_t u32()
    {
        // Assembled byte by byte, so the host's byte order does not matter: the bytes 01 02 00 00
        // give 0x0201, which is 513.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(byte(m_pos + size_t(i))) << (8 * i);
        m_pos += 4;
        return v;
    }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::uint16_t u16()
    {
        const std::uint16_t v = std::uint16_t(byte(m_pos) | (byte(m_pos + 1) << 8));
        m_pos += 2;
        return v;
    }
    float f32()
    {
        // The bits are copied rather than cast through a pointer, which would break the aliasing
        // rules.
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    // Without the cast, a byte such as 0xFF could turn into -1 where char is signed and flood the
    // upper bits of the assembled value.
    unsigned byte(size_t at) const { return static_cast<unsigned char>(m_data[at]); }

    const std::string& m_data;
    size_t m_pos = 0;
};

}  // namespace

bool ZRV_AI_NavMeshFile::parseCinm(const std::string& data, Content& content, std::string& error)
{
    ByteReader in(data);
    // A count and the block it announces must both be in the file.
    const auto readCount = [&](const char* what, size_t recordSize, int& count) {
        if (!in.has(4)) {
            error = std::string("the file ends before the ") + what + " count";
            return false;
        }
        count = in.i32();
        if (!checkCount(what, count, error))
            return false;
        // Once this passes, the record loop needs no further checks: 3 vertices of 12 bytes need
        // 36 bytes here.
        if (!in.has(size_t(count) * recordSize)) {
            error = "the file ends inside the " + std::string(what) + " block (" + std::to_string(count) + " announced)";
            return false;
        }
        return true;
    };
    int count = 0;
    if (!readCount("vertex", 12, count))
        return false;
    for (int i = 0; i < count; ++i) {
        vector3 v;
        v.x = in.f32();
        v.y = in.f32();
        v.z = in.f32();
        content.vertices.push_back(v);
    }
    // Three 16-bit indices make the 6 bytes. They already have the mesh's width, so they skip
    // toIndex().
    if (!readCount("triangle", 6, count))
        return false;
    for (int i = 0; i < count; ++i) {
        std::array<std::uint16_t, 3> t;
        for (std::uint16_t& index : t)
            index = in.u16();
        content.triangles.push_back(t);
    }
    if (!readCount("edge", 16, count))
        return false;
    for (int i = 0; i < count; ++i) {
        // Stored as first vertex, second vertex, first triangle, second triangle.
        long long stored[4];
        for (long long& value : stored)
            value = in.i32();
        const std::string where = "edge " + std::to_string(i);
        Edge e;
        // Puts the record into the mesh's order while narrowing it: a stored 5, 6, 2, -1 becomes
        // triangles 2 and 65535 with vertices 5 and 6.
        if (!toIndex(stored[2], where, e.triangleA, error) || !toIndex(stored[3], where, e.triangleB, error) ||
            !toIndex(stored[0], where, e.vertex0, error) || !toIndex(stored[1], where, e.vertex1, error))
            return false;
        content.edges.push_back(e);
    }
    return true;
}
