/*
 * Gives out raw pointers into the mesh's own vectors, one lock per buffer at a time; the memory
 * stays with the mesh and goes when Release deletes it.
 */
#include "mesh/nshapemesh.h"

nShapeMesh::nShapeMesh(std::vector<float> v, std::vector<uint16_t> i) : vertices(std::move(v)), indices(std::move(i)) {}

bool nShapeMesh::LockVertexBuffer(unsigned int, void** data)
{
    if (vertexLocked || !data)
        return false;
    vertexLocked = true;
    *data = vertices.data();
    return true;
}

bool nShapeMesh::LockIndexBuffer(unsigned int, void** data)
{
    if (indexLocked || !data)
        return false;
    indexLocked = true;
    *data = indices.data();
    return true;
}

void nShapeMesh::Release()
{
    delete this;
}
