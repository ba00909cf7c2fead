/*
 * Turns a mesh into text or binary data in a string, which Save then writes in one go. Both forms
 * put out the counts and components first, then groups, vertices, triangles and edges; the binary
 * loader depends on that order. The buffers are reached through the mesh's locks, each released
 * before the next is taken. Index and edge buffers are locked only when they hold something.
 */
#include "mesh/nmeshwriter.h"
#include "kernel/nstring.h"
#include "file/nfileserver2.h"
#include <cstring>

namespace {

void PutU32(std::string& out, uint32_t v)
{
    // Shifting puts the low byte first whatever the machine's byte order: 0x01020304 is written as
    // 04 03 02 01.
    char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

void PutU16(std::string& out, uint16_t v)
{
    char b[2] = {char(v), char(v >> 8)};
    out.append(b, 2);
}

void PutFloat(std::string& out, float f)
{
    uint32_t v;
    // Copies the bits of the float, so the value comes back exactly.
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

}

void nMeshWriter::WriteN3d2(nMesh2* mesh, std::string& out)
{
    out = "type n3d2\n";
    // Triangles are whole ones only: 7 indices count as 2 triangles, and the loops below drop the
    // seventh index to match.
    out += nString::Printf("numgroups %d\nnumvertices %d\nnumtris %d\nnumedges %d\nvertexcomps",
                           mesh->GetNumGroups(), mesh->GetNumVertices(), mesh->GetNumIndices() / 3,
                           mesh->GetNumEdges()).Std();
    // Names go out in rising bit order, the order of the floats in a vertex. The last bit tried is
    // 1024, as 2048 is past the limit.
    for (int bit = 1; bit < nMesh2::AllComponents; bit <<= 1)
        if (mesh->GetVertexComponents() & bit)
            out += std::string(" ") + nMesh2::GetComponentName(bit);
    out += "\n";
    for (int i = 0; i < mesh->GetNumGroups(); i++) {
        const nMeshGroup& g = mesh->Group(i);
        // Index positions become triangle positions here, which MakeGroup multiplies by 3 again on
        // loading.
        out += nString::Printf("g %d %d %d %d %d %d\n", g.GetFirstVertex(), g.GetNumVertices(),
                               g.GetFirstIndex() / 3, g.GetNumIndices() / 3, g.GetFirstEdge(), g.GetNumEdges()).Std();
    }
    int width = mesh->GetVertexWidth();
    const float* v = mesh->LockVertices();
    for (int i = 0; i < mesh->GetNumVertices(); i++) {
        out += "v";
        // Nine significant digits are enough to get the same 32-bit float back from the text.
        for (int k = 0; k < width; k++)
            out += nString::Printf(" %.9g", v[i * width + k]).Std();
        out += "\n";
    }
    mesh->UnlockVertices();
    if (mesh->GetNumIndices() > 0) {
        const uint16_t* idx = mesh->LockIndices();
        for (int i = 0; i + 2 < mesh->GetNumIndices(); i += 3)
            out += nString::Printf("t %d %d %d\n", idx[i], idx[i + 1], idx[i + 2]).Std();
        mesh->UnlockIndices();
    }
    if (mesh->GetNumEdges() > 0) {
        const nMesh2::Edge* e = mesh->LockEdges();
        for (int i = 0; i < mesh->GetNumEdges(); i++)
            out += nString::Printf("e %d %d %d %d\n", e[i].fIndex[0], e[i].fIndex[1], e[i].vIndex[0], e[i].vIndex[1]).Std();
        mesh->UnlockEdges();
    }
}

void nMeshWriter::WriteNvx2(nMesh2* mesh, std::string& out)
{
    // Four plain bytes without a terminator; the loader compares exactly these.
    out = "NVX2";
    PutU32(out, uint32_t(mesh->GetNumGroups()));
    PutU32(out, uint32_t(mesh->GetNumVertices()));
    PutU32(out, uint32_t(mesh->GetVertexWidth()));
    PutU32(out, uint32_t(mesh->GetNumIndices() / 3));
    PutU32(out, uint32_t(mesh->GetNumEdges()));
    PutU32(out, uint32_t(mesh->GetVertexComponents()));
    for (int i = 0; i < mesh->GetNumGroups(); i++) {
        const nMeshGroup& g = mesh->Group(i);
        // Must keep the field order MakeGroup expects, six 32-bit values or 24 bytes per group.
        int record[6] = {g.GetFirstVertex(), g.GetNumVertices(), g.GetFirstIndex() / 3,
                         g.GetNumIndices() / 3, g.GetFirstEdge(), g.GetNumEdges()};
        for (int x : record)
            PutU32(out, uint32_t(x));
    }
    const float* v = mesh->LockVertices();
    for (int i = 0; i < mesh->GetNumVertices() * mesh->GetVertexWidth(); i++)
        PutFloat(out, v[i]);
    mesh->UnlockVertices();
    if (mesh->GetNumIndices() > 0) {
        const uint16_t* idx = mesh->LockIndices();
        // Rounds down to whole triangles, so the data agrees with the count in the header; the
        // loader refuses a file whose size differs.
        for (int i = 0; i < (mesh->GetNumIndices() / 3) * 3; i++)
            PutU16(out, idx[i]);
        mesh->UnlockIndices();
    }
    if (mesh->GetNumEdges() > 0) {
        const nMesh2::Edge* e = mesh->LockEdges();
        for (int i = 0; i < mesh->GetNumEdges(); i++) {
            // Written field by field, faces before vertices, so each value gets the file's byte
            // order.
            PutU16(out, e[i].fIndex[0]);
            PutU16(out, e[i].fIndex[1]);
            PutU16(out, e[i].vIndex[0]);
            PutU16(out, e[i].vIndex[1]);
        }
        mesh->UnlockEdges();
    }
}

bool nMeshWriter::Save(nMesh2* mesh, const char* path)
{
    // Lower case first, so "N3D2" also selects the text form. An unknown extension returns before
    // anything is written.
    nString ext(nString(path).GetExtension());
    ext.ToLower();
    std::string data;
    if (ext == "n3d2")
        WriteN3d2(mesh, data);
    else if (ext == "nvx2")
        WriteNvx2(mesh, data);
    else
        return false;
    return nFileServer2::Instance()->WriteFile(path, data);
}
