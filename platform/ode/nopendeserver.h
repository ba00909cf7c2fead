#ifndef N_OPENDESERVER_H
#define N_OPENDESERVER_H
// The ODE server at "/sys/servers/ode": the registry of collision tri-meshes
// by id. A tri-mesh is shared by everyone who asks for its id; the registry
// owns it until the id is deleted, and every tri-mesh geom using it keeps it
// alive beyond that.
#include "kernel/nroot.h"
#include "ode/nopendetrimesh.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class nMeshLoader;

// Fills a tri-mesh with one group's coordinates and 32-bit indices read from
// a mesh file, or through the given loader when it is not null (calling
// nOpendeTriMesh::SetData). Installed by the mesh library.
typedef bool (*nOpendeMeshReader)(const char* file, int group, nMeshLoader* loader, nOpendeTriMesh* mesh);

class nOpendeServer : public nRoot
{
public:
    nOpendeServer();
    ~nOpendeServer() override;
    // The server; created at "/sys/servers/ode" when the start-up script
    // made none.
    static nOpendeServer* Instance();

    static void SetMeshReader(nOpendeMeshReader reader);
    static nOpendeMeshReader GetMeshReader();

    // The tri-mesh of that id; a new id is read from the mesh file through
    // the mesh reader. Null, with a log line, when the geometry can't be read.
    nOpendeTriMesh* NewTriMesh(const char* id, const char* file, int group, nMeshLoader* loader);
    // As above from xyz float triples and 32-bit triangle indices, which are
    // copied: the caller's arrays may go once this returns.
    nOpendeTriMesh* NewTriMesh(const char* id, const float* coords, int numVertices,
                               const uint32_t* indices, int numIndices);
    nOpendeTriMesh* FindTriMesh(const char* id) const;
    // The shared handle that geoms keep; null for an unknown id.
    std::shared_ptr<nOpendeTriMesh> GetTriMesh(const char* id) const;
    void DeleteTriMesh(const char* id);
    int GetNumTriMeshes() const { return int(triMeshes.size()); }

private:
    nOpendeTriMesh* Register(std::shared_ptr<nOpendeTriMesh> mesh);

    static nOpendeServer* singleton;
    static nOpendeMeshReader meshReader;
    std::map<std::string, std::shared_ptr<nOpendeTriMesh>> triMeshes;
};

#endif
