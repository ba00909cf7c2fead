/*
 * Parses a binary mesh into the base loader's arrays. The header's counts are read first and must
 * account for the exact size of the file; only then are the arrays sized and filled in file order:
 * groups, vertices, triangles, edges. CheckFileData goes on to check the values themselves, and
 * the base Open sets the layout.
 */
#include "mesh/nnvx2loader.h"
#include "file/nfileserver2.h"
#include <cstring>

namespace {

// Little-endian reads that never run past the end.
class Reader
{
public:
    explicit Reader(const std::string& d) : data(d) {}
    bool Int(int& out)
    {
        uint32_t v;
        if (!U32(v))
            return false;
        // Values from 2^31 up turn negative, so 0xFFFFFFFF becomes -1 and the header test catches
        // it as a count.
        out = int32_t(v);
        return true;
    }
    bool U32(uint32_t& out)
    {
        if (pos + 4 > data.size())
            return false;
        // Unsigned bytes are needed here: a signed char of 0x80 or more would spread its sign into
        // the higher bits.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data()) + pos;
        out = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        pos += 4;
        return true;
    }
    bool U16(uint16_t& out)
    {
        if (pos + 2 > data.size())
            return false;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data()) + pos;
        out = uint16_t(p[0] | (p[1] << 8));
        pos += 2;
        return true;
    }
    bool Float(float& out)
    {
        uint32_t v;
        if (!U32(v))
            return false;
        std::memcpy(&out, &v, 4);
        return true;
    }
    size_t Remaining() const { return data.size() - pos; }

private:
    // Only a reference, so the string must outlive the reader.
    const std::string& data;
    size_t pos = 0;
};

}

bool nNvx2Loader::Open()
{
    std::string data;
    if (!nFileServer2::Instance()->ReadFile(filename.Get(), data))
        return Fail("nNvx2Loader", "file not found or unreadable");
    if (!Parse(data) || !CheckFileData("nNvx2Loader")) {
        Close();
        return false;
    }
    return nMeshLoader::Open();
}

bool nNvx2Loader::Parse(const std::string& data)
{
    if (data.size() < 4 || std::memcmp(data.data(), "NVX2", 4) != 0)
        return Fail("nNvx2Loader", "not an nvx2 file");
    Reader in(data);
    uint32_t magic;
    int width = 0;
    // Just steps over the four bytes compared above.
    in.U32(magic);
    if (!in.Int(numGroups) || !in.Int(numVertices) || !in.Int(width) || !in.Int(numTriangles)
        || !in.Int(numEdges) || !in.Int(fileVertexComponents))
        return Fail("nNvx2Loader", "truncated header");
    // Negative counts must go before the size sum, where the cast to size_t would make them huge.
    if (numGroups <= 0 || numVertices <= 0 || numTriangles < 0 || numEdges < 0
        || width != nMesh2::GetWidthOfComponents(fileVertexComponents) || width <= 0)
        return Fail("nNvx2Loader", "bad header");
    // Everything below must fit in what is left, before any allocation.
    size_t need = size_t(numGroups) * 24 + size_t(numVertices) * size_t(width) * 4
        + size_t(numTriangles) * 6 + size_t(numEdges) * 8;
    // One group, 3 vertices of width 3, one triangle and no edges need 24 + 36 + 6 + 0 = 66 bytes.
    // Extra bytes are refused as well as missing ones, and this match is why the reads below need
    // not test their results.
    if (in.Remaining() != need)
        return Fail("nNvx2Loader", "file size does not match its counts");
    for (int i = 0; i < numGroups; i++) {
        int v[6];
        for (int& x : v)
            in.Int(x);
        nMeshGroup g;
        if (!MakeGroup(v, g))
            return Fail("nNvx2Loader", "bad group");
        groupArray.Append(g);
    }
    fileVertices.resize(size_t(numVertices) * size_t(width));
    for (float& f : fileVertices)
        in.Float(f);
    fileIndices.resize(size_t(numTriangles) * 3);
    for (uint32_t& index : fileIndices) {
        uint16_t v;
        in.U16(v);
        // Widened to 32 bits so both file forms share the same array and checks.
        index = v;
    }
    fileEdges.resize(size_t(numEdges));
    for (nMesh2::Edge& e : fileEdges) {
        // Same order as WriteNvx2: both faces, then both vertices.
        in.U16(e.fIndex[0]);
        in.U16(e.fIndex[1]);
        in.U16(e.vIndex[0]);
        in.U16(e.vIndex[1]);
    }
    return true;
}
