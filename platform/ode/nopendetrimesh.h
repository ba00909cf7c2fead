#ifndef N_OPENDETRIMESH_H
#define N_OPENDETRIMESH_H
// One collision tri-mesh of the ODE server's registry. ODE only points at
// the vertex and index arrays, so the tri-mesh owns copies of them for as
// long as it lives. The reference count belongs to the callers: it starts
// at 0, they add one per user and delete the id from the registry at zero.
#include "kernel/nstring.h"
#include <ode/ode.h>
#include <cstdint>
#include <vector>

class nOpendeTriMesh
{
public:
    explicit nOpendeTriMesh(const char* name);
    ~nOpendeTriMesh();
    nOpendeTriMesh(const nOpendeTriMesh&) = delete;
    nOpendeTriMesh& operator=(const nOpendeTriMesh&) = delete;

    // The registry id.
    const char* GetName() const { return name.Get(); }

    // Copies xyz float triples and 32-bit triangle indices and builds the ODE
    // data, once. Logs and fails when the arrays do not make triangles of the
    // given vertices.
    bool SetData(const float* coords, int numVertices, const uint32_t* indices, int numIndices);
    bool HasData() const { return data != nullptr; }
    dTriMeshDataID GetDataId() const { return data; }
    int GetNumVertices() const { return int(coords.size() / 3); }
    int GetNumIndices() const { return int(indices.size()); }
    const float* GetCoords() const { return coords.data(); }
    const dTriIndex* GetIndices() const { return indices.data(); }

    int AddRef() { return ++refCount; }
    int RemRef();
    int GetRefCount() const { return refCount; }

private:
    static bool IsValid(int numVertices, const uint32_t* indices, int numIndices);

    nString name;
    std::vector<float> coords;
    std::vector<dTriIndex> indices;
    dTriMeshDataID data = nullptr;
    int refCount = 0;
};

#endif
