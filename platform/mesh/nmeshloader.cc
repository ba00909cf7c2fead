/*
 * Checks parsed mesh data and hands it out in the layout the caller asked for. A derived loader
 * fills the file-side arrays and counts, passes them through CheckFileData and then calls the base
 * Open, which fixes the requested layout. The reads copy from those arrays and test only the
 * buffer, so they rely on the ranges having been checked before. Indices stay 32 bits wide in
 * memory and are narrowed, if asked, while they are read.
 */
#include "mesh/nmeshloader.h"
#include "kernel/nlog.h"
#include <cstring>

bool nMeshLoader::Open()
{
    n_assert(fileVertexWidth > 0);
    n_assert(fileVertexComponents != 0);
    n_assert(validVertexComponents != 0);
    // Only bits set in both masks survive: valid 3 (Coord, Normal) and file 5 (Coord, Uv0) give 1,
    // Coord alone.
    vertexComponents = validVertexComponents & fileVertexComponents;
    vertexWidth = nMesh2::GetWidthOfComponents(vertexComponents);
    return true;
}

// The parsers append to these arrays, so a loader has to be closed before it is opened again, or
// old and new data add up and no longer match the counts. The file name, index type and valid mask
// are kept.
void nMeshLoader::Close()
{
    fileVertices.clear();
    fileIndices.clear();
    fileEdges.clear();
    groupArray.Clear();
    numGroups = numVertices = numIndices = numEdges = numTriangles = 0;
}

bool nMeshLoader::Fail(const char* loaderName, const char* reason) const
{
    n_printf("%s: '%s': %s\n", loaderName, filename.Get(), reason);
    return false;
}

bool nMeshLoader::MakeGroup(const int record[6], nMeshGroup& group)
{
    // The limit of 2^24 keeps later sums inside an int: an index start and count are at most
    // 50331648 each after the step to indices, together 100663296.
    for (int i = 0; i < 6; i++)
        if (record[i] < 0 || record[i] > (1 << 24))
            return false;
    group.SetFirstVertex(record[0]);
    group.SetNumVertices(record[1]);
    group.SetFirstIndex(record[2] * 3);
    group.SetNumIndices(record[3] * 3);
    group.SetFirstEdge(record[4]);
    group.SetNumEdges(record[5]);
    return true;
}

bool nMeshLoader::CheckFileData(const char* loaderName)
{
    const int limit = 1 << 24;
    // Refuses an empty mask and bits beyond the eleven components, so 2048 fails.
    if (fileVertexComponents <= 0 || (fileVertexComponents & ~nMesh2::AllComponents))
        return Fail(loaderName, "bad vertex components");
    fileVertexWidth = nMesh2::GetWidthOfComponents(fileVertexComponents);
    if (numVertices <= 0 || numVertices > limit || numTriangles < 0 || numTriangles > limit
        || numEdges < 0 || numEdges > limit || numGroups <= 0 || numGroups > limit)
        return Fail(loaderName, "bad counts");
    // Cannot overflow, because the triangle count was limited just above.
    numIndices = numTriangles * 3;
    if (fileVertices.size() != size_t(numVertices) * size_t(fileVertexWidth)
        || fileIndices.size() != size_t(numIndices) || fileEdges.size() != size_t(numEdges)
        || groupArray.Size() != numGroups)
        return Fail(loaderName, "the data does not match the counts");
    for (uint32_t index : fileIndices)
        if (index >= uint32_t(numVertices))
            return Fail(loaderName, "index out of range");
    for (const nMesh2::Edge& e : fileEdges) {
        for (int k = 0; k < 2; k++) {
            if (e.vIndex[k] >= numVertices)
                return Fail(loaderName, "edge vertex out of range");
            // NoFace marks an open side and is let through before the range test.
            if (e.fIndex[k] != nMesh2::NoFace && e.fIndex[k] >= numTriangles)
                return Fail(loaderName, "edge face out of range");
        }
    }
    for (const nMeshGroup& g : groupArray) {
        if (g.GetFirstVertex() < 0 || g.GetNumVertices() < 0 || g.GetFirstVertex() + g.GetNumVertices() > numVertices
            || g.GetFirstIndex() < 0 || g.GetNumIndices() < 0 || g.GetFirstIndex() + g.GetNumIndices() > numIndices
            || g.GetFirstEdge() < 0 || g.GetNumEdges() < 0 || g.GetFirstEdge() + g.GetNumEdges() > numEdges)
            return Fail(loaderName, "group out of range");
        // Each index of a group must fall within the group's own vertices, because ReadIndices
        // subtracts the first vertex without a sign. With first vertex 100 and 50 vertices, 100 to
        // 149 pass; 99 would wrap to a huge number.
        for (int i = g.GetFirstIndex(); i < g.GetFirstIndex() + g.GetNumIndices(); i++) {
            uint32_t index = fileIndices[size_t(i)];
            if (index < uint32_t(g.GetFirstVertex()) || index >= uint32_t(g.GetFirstVertex() + g.GetNumVertices()))
                return Fail(loaderName, "group index outside its vertices");
        }
    }
    return true;
}

// The buffer size is in bytes and must match exactly. An empty group succeeds only with size 0,
// and the buffer may then be null.
bool nMeshLoader::ReadVertices(float* buffer, int bufferSize, int groupIndex)
{
    int first = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstVertex();
    int count = groupIndex < 0 ? numVertices : groupArray[groupIndex].GetNumVertices();
    if (count == 0)
        return bufferSize == 0;
    if (!buffer || size_t(bufferSize) != size_t(count) * size_t(vertexWidth) * sizeof(float))
        return false;
    const float* src = fileVertices.data() + size_t(first) * size_t(fileVertexWidth);
    for (int v = 0; v < count; v++, src += fileVertexWidth) {
        const float* comp = src;
        // Components lie in a vertex in rising bit order, so walking the bits walks the floats.
        // The source steps over each component the file has, the target only over the copied ones:
        // with file mask 7 and requested mask 5, Coord is copied, Normal skipped and Uv0 copied
        // right behind Coord.
        for (int bit = 1; bit <= fileVertexComponents; bit <<= 1) {
            if (!(fileVertexComponents & bit))
                continue;
            int width = nMesh2::GetComponentWidth(bit);
            if (vertexComponents & bit) {
                std::memcpy(buffer, comp, size_t(width) * sizeof(float));
                buffer += width;
            }
            comp += width;
        }
    }
    return true;
}

bool nMeshLoader::ReadIndices(void* buffer, int bufferSize, int groupIndex)
{
    int first = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstIndex();
    int count = groupIndex < 0 ? numIndices : groupArray[groupIndex].GetNumIndices();
    uint32_t base = groupIndex < 0 ? 0 : uint32_t(groupArray[groupIndex].GetFirstVertex());
    size_t indexSize = indexType == Index32 ? 4 : 2;
    if (count == 0)
        return bufferSize == 0;
    if (!buffer || size_t(bufferSize) != size_t(count) * indexSize)
        return false;
    for (int i = 0; i < count; i++) {
        // Rebasing comes before the 16-bit test, so a group that starts at vertex 70000 can still
        // be read with 16 bits: index 70010 becomes 10. Reading the whole mesh keeps 70010 and
        // fails, with the buffer partly filled.
        uint32_t index = fileIndices[size_t(first + i)] - base;
        if (indexType == Index32)
            static_cast<uint32_t*>(buffer)[i] = index;
        else if (index > 0xFFFF)
            return Fail("nMeshLoader", "index does not fit 16 bits");
        else
            static_cast<uint16_t*>(buffer)[i] = uint16_t(index);
    }
    return true;
}

bool nMeshLoader::ReadEdges(void* buffer, int bufferSize, int groupIndex)
{
    int first = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstEdge();
    int count = groupIndex < 0 ? numEdges : groupArray[groupIndex].GetNumEdges();
    uint16_t base = groupIndex < 0 ? 0 : uint16_t(groupArray[groupIndex].GetFirstVertex());
    if (count == 0)
        return bufferSize == 0;
    if (!buffer || size_t(bufferSize) != size_t(count) * sizeof(nMesh2::Edge))
        return false;
    nMesh2::Edge* out = static_cast<nMesh2::Edge*>(buffer);
    for (int i = 0; i < count; i++) {
        // The face numbers are copied unchanged and still count through the whole mesh; only the
        // two vertices are rebased.
        out[i] = fileEdges[size_t(first + i)];
        out[i].vIndex[0] = uint16_t(out[i].vIndex[0] - base);
        out[i].vIndex[1] = uint16_t(out[i].vIndex[1] - base);
    }
    return true;
}
