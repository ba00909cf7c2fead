#ifndef N_SHAPEMESH_H
#define N_SHAPEMESH_H
// The mesh that the standard-shape builders (d3dxshapes.h) hand out:
// positions and normals (six floats per vertex) and 16-bit triangle
// indices, read through locks and freed with Release.
#include <cstdint>
#include <vector>

// Vertex format bits, index format and lock flag of the builders.
constexpr unsigned int D3DFVF_XYZ = 0x002;
constexpr unsigned int D3DFVF_NORMAL = 0x010;
constexpr int D3DFMT_INDEX16 = 101;
constexpr unsigned int D3DLOCK_READONLY = 0x10;

class nShapeMesh
{
public:
    nShapeMesh(std::vector<float> vertices, std::vector<uint16_t> indices);
    nShapeMesh(const nShapeMesh&) = delete;
    nShapeMesh& operator=(const nShapeMesh&) = delete;

    int GetNumVertices() const { return int(vertices.size() / 6); }
    int GetNumFaces() const { return int(indices.size() / 3); }
    unsigned int GetFVF() const { return D3DFVF_XYZ | D3DFVF_NORMAL; }
    int GetNumBytesPerVertex() const { return 6 * int(sizeof(float)); }
    // The index buffer's format: always D3DFMT_INDEX16.
    int GetIndexFormat() const { return D3DFMT_INDEX16; }

    // False when the buffer is already locked.
    bool LockVertexBuffer(unsigned int flags, void** data);
    void UnlockVertexBuffer() { vertexLocked = false; }
    bool LockIndexBuffer(unsigned int flags, void** data);
    void UnlockIndexBuffer() { indexLocked = false; }
    // Frees the mesh.
    void Release();

private:
    ~nShapeMesh() = default;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    bool vertexLocked = false;
    bool indexLocked = false;
};

#endif
