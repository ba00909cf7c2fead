/*
 * Keeps the map of tri-meshes by id and the pointer to the current server. Both NewTriMesh
 * overloads look the id up first, fill a mesh only for a new id and pass it to Register, so a mesh
 * whose loading failed never enters the map. The raw pointers they return own nothing; GetTriMesh
 * gives the handle that keeps a mesh alive.
 */
#include "ode/nopendeserver.h"
#include "kernel/nkernelserver.h"

nOpendeServer* nOpendeServer::singleton = nullptr;
nOpendeMeshReader nOpendeServer::meshReader = nullptr;

nOpendeServer::nOpendeServer()
{
    n_assert(!singleton);
    singleton = this;
}

nOpendeServer::~nOpendeServer()
{
    singleton = nullptr;
}

nOpendeServer* nOpendeServer::Instance()
{
    if (!singleton) {
        n_printf("nOpendeServer: no ODE server was created, making one at /sys/servers/ode\n");
        // The result is not needed here: the constructor sets singleton.
        nKernelServer::Instance()->NewNoFail("nopendeserver", "/sys/servers/ode");
    }
    return singleton;
}

// Static, so a reader can be installed before a server exists and outlasts it.
void nOpendeServer::SetMeshReader(nOpendeMeshReader reader)
{
    meshReader = reader;
}

nOpendeMeshReader nOpendeServer::GetMeshReader()
{
    return meshReader;
}

nOpendeTriMesh* nOpendeServer::Register(std::shared_ptr<nOpendeTriMesh> mesh)
{
    nOpendeTriMesh* raw = mesh.get();
    triMeshes[raw->GetName()] = std::move(mesh);
    return raw;
}

nOpendeTriMesh* nOpendeServer::NewTriMesh(const char* id, const char* file, int group, nMeshLoader* loader)
{
    // For a known id the file, group and loader are ignored.
    if (nOpendeTriMesh* existing = FindTriMesh(id))
        return existing;
    if (!meshReader) {
        n_printf("nOpendeServer: no mesh reader to load tri-mesh '%s' from '%s'\n", id, file);
        return nullptr;
    }
    auto mesh = std::make_shared<nOpendeTriMesh>(id);
    // HasData catches a reader that reports success without having called SetData.
    if (!meshReader(file, group, loader, mesh.get()) || !mesh->HasData()) {
        n_printf("nOpendeServer: can't load tri-mesh '%s' from '%s'\n", id, file);
        return nullptr;
    }
    return Register(std::move(mesh));
}

nOpendeTriMesh* nOpendeServer::NewTriMesh(const char* id, const float* coords, int numVertices,
                                          const uint32_t* indices, int numIndices)
{
    if (nOpendeTriMesh* existing = FindTriMesh(id))
        return existing;
    auto mesh = std::make_shared<nOpendeTriMesh>(id);
    // SetData has already logged the reason.
    if (!mesh->SetData(coords, numVertices, indices, numIndices))
        return nullptr;
    return Register(std::move(mesh));
}

nOpendeTriMesh* nOpendeServer::FindTriMesh(const char* id) const
{
    return GetTriMesh(id).get();
}

std::shared_ptr<nOpendeTriMesh> nOpendeServer::GetTriMesh(const char* id) const
{
    auto it = triMeshes.find(id);
    return it == triMeshes.end() ? nullptr : it->second;
}

void nOpendeServer::DeleteTriMesh(const char* id)
{
    // Drops the registry's handle whatever the reference count says; an unknown id is ignored.
    triMeshes.erase(id);
}
