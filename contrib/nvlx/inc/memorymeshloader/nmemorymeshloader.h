#ifndef N_MEMORYMESHLOADER_H
#define N_MEMORYMESHLOADER_H
// A mesh loader that reads a mesh already loaded in memory instead of a
// file, for the callers that take a loader (the ODE server's tri-mesh
// registration). The file name is the mesh's resource name: the loader
// finds the mesh through the resource server and holds a reference that
// turns invalid should the mesh die, so a stale name can never reach freed
// memory. Every failure is fatal; the reads answer true.
#include "mesh/nmeshloader.h"
#include "resource/nresourceserver.h"
#include "kernel/nref.h"
#include <cstring>

class nMemoryMeshLoader : public nMeshLoader
{
public:
    ~nMemoryMeshLoader() override { Close(); }

    bool Open() override;
    // Drops the mesh reference.
    void Close() override;
    bool ReadVertices(float* buffer, int bufferSize, int groupIndex = -1) override;
    bool ReadIndices(void* buffer, int bufferSize, int groupIndex = -1) override;
    // Two vertex indices per edge, of the index type's width.
    bool ReadEdges(void* buffer, int bufferSize, int groupIndex = -1) override;

private:
    // Stores an index at position i of a buffer of the index type.
    void PutIndex(void* buffer, int i, uint32_t index) const
    {
        if (indexType == Index32)
            static_cast<uint32_t*>(buffer)[i] = index;
        else
            static_cast<uint16_t*>(buffer)[i] = uint16_t(index);
    }
    int IndexSize() const { return indexType == Index32 ? int(sizeof(uint32_t)) : int(sizeof(uint16_t)); }

    nRef<nMesh2> mesh;
};

inline bool nMemoryMeshLoader::Open()
{
    n_assert(!this->mesh.isvalid());
    nResource* found = nResourceServer::Instance()->FindResource(filename.Get(), nResource::Mesh);
    n_assert2(found && found->IsA("nd3d9mesh") && found->IsLoaded(), filename.Get());
    this->mesh = static_cast<nMesh2*>(found);

    nMesh2* m = this->mesh.get();
    numGroups = m->GetNumGroups();
    numVertices = m->GetNumVertices();
    numEdges = m->GetNumEdges();
    numIndices = m->GetNumIndices();
    numTriangles = numIndices / 3;
    fileVertexComponents = m->GetVertexComponents();
    fileVertexWidth = m->GetVertexWidth();
    groupArray.Clear();
    for (int i = 0; i < numGroups; i++)
        groupArray.Append(m->Group(i));
    vertexComponents = 0;
    return nMeshLoader::Open();
}

inline void nMemoryMeshLoader::Close()
{
    this->mesh.invalidate();
    nMeshLoader::Close();
}

inline bool nMemoryMeshLoader::ReadVertices(float* buffer, int bufferSize, int groupIndex)
{
    n_assert(buffer);
    n_assert(this->mesh.isvalid());
    const int firstVert = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstVertex();
    const int numVert = groupIndex < 0 ? numVertices : groupArray[groupIndex].GetNumVertices();
    n_assert((numVert * this->vertexWidth * int(sizeof(float))) == bufferSize);
    if (numVert == 0)
        return true;
    const float* src = this->mesh->LockVertices() + size_t(firstVert) * size_t(fileVertexWidth);
    if (vertexComponents == fileVertexComponents) {
        n_assert(this->vertexWidth == this->fileVertexWidth);
        std::memcpy(buffer, src, size_t(numVert) * size_t(vertexWidth) * sizeof(float));
    } else {
        for (int v = 0; v < numVert; v++) {
            float* dst = buffer + size_t(v) * size_t(vertexWidth);
            for (int bit = 1; bit <= fileVertexComponents; bit <<= 1) {
                if (!(fileVertexComponents & bit))
                    continue;
                const int width = nMesh2::GetComponentWidth(bit);
                if (width == 0)
                    n_error("Unknown vertex component in vertex component mask");
                if (vertexComponents & bit) {
                    std::memcpy(dst, src, size_t(width) * sizeof(float));
                    dst += width;
                }
                src += width;
            }
        }
    }
    this->mesh->UnlockVertices();
    return true;
}

inline bool nMemoryMeshLoader::ReadIndices(void* buffer, int bufferSize, int groupIndex)
{
    n_assert(buffer);
    n_assert(this->mesh.isvalid());
    const int firstInd = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstIndex();
    const int numInd = groupIndex < 0 ? numIndices : groupArray[groupIndex].GetNumIndices();
    const uint32_t baseVert = groupIndex < 0 ? 0 : uint32_t(groupArray[groupIndex].GetFirstVertex());
    n_assert(bufferSize == numInd * IndexSize());
    if (numInd == 0)
        return true;
    const uint16_t* src = this->mesh->LockIndices() + firstInd;
    for (int i = 0; i < numInd; i++)
        PutIndex(buffer, i, uint32_t(src[i]) - baseVert);
    this->mesh->UnlockIndices();
    return true;
}

inline bool nMemoryMeshLoader::ReadEdges(void* buffer, int bufferSize, int groupIndex)
{
    n_assert(buffer);
    n_assert(this->mesh.isvalid());
    const int firstEd = groupIndex < 0 ? 0 : groupArray[groupIndex].GetFirstEdge();
    const int numEd = groupIndex < 0 ? numEdges : groupArray[groupIndex].GetNumEdges();
    const uint32_t baseVert = groupIndex < 0 ? 0 : uint32_t(groupArray[groupIndex].GetFirstVertex());
    n_assert(bufferSize == numEd * 2 * IndexSize());
    if (numEd == 0)
        return true;
    const nMesh2::Edge* src = this->mesh->LockEdges() + firstEd;
    for (int i = 0; i < numEd; i++) {
        PutIndex(buffer, 2 * i, uint32_t(src[i].vIndex[0]) - baseVert);
        PutIndex(buffer, 2 * i + 1, uint32_t(src[i].vIndex[1]) - baseVert);
    }
    this->mesh->UnlockEdges();
    return true;
}

#endif
