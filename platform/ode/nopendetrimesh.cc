/*
 * Checks triangle geometry, copies it and builds ODE collision data over the copies. SetData
 * validates before it touches a member, so after a refusal the mesh is still empty and can be
 * filled later. The reference count is only bookkeeping and frees nothing here.
 */
#include "ode/nopendetrimesh.h"
#include "kernel/nlog.h"

static_assert(sizeof(dTriIndex) == sizeof(uint32_t), "ODE must be built with 32-bit tri-mesh indices");

nOpendeTriMesh::nOpendeTriMesh(const char* meshName) :
    name(meshName)
{
}

nOpendeTriMesh::~nOpendeTriMesh()
{
    // Runs before the vectors are destroyed, so the ODE data never outlives its arrays.
    if (data)
        dGeomTriMeshDataDestroy(data);
}

bool nOpendeTriMesh::IsValid(int numVertices, const uint32_t* indices, int numIndices)
{
    // Three indices make a triangle: 6 pass, 7 do not.
    if (numVertices <= 0 || numIndices <= 0 || numIndices % 3 != 0)
        return false;
    for (int i = 0; i < numIndices; i++)
        if (indices[i] >= uint32_t(numVertices))
            return false;
    return true;
}

bool nOpendeTriMesh::SetData(const float* newCoords, int numVertices, const uint32_t* newIndices, int numIndices)
{
    // geoms point at the ODE data, so it is built once and never replaced
    n_assert(!data);
    if (!newCoords || !newIndices || !IsValid(numVertices, newIndices, numIndices)) {
        n_printf("nOpendeTriMesh: invalid geometry for '%s' (%d vertices, %d indices)\n",
                 name.Get(), numVertices, numIndices);
        return false;
    }
    coords.assign(newCoords, newCoords + size_t(numVertices) * 3);
    indices.assign(newIndices, newIndices + numIndices);
    data = dGeomTriMeshDataCreate();
    // ODE keeps these pointers, so neither vector may be resized afterwards.
    dGeomTriMeshDataBuildSingle(data, coords.data(), 3 * sizeof(float), numVertices,
                                indices.data(), numIndices, 3 * sizeof(dTriIndex));
    return true;
}

int nOpendeTriMesh::RemRef()
{
    n_assert(refCount > 0);
    return --refCount;
}
