#include "ode/nopendetrimeshgeom.h"
#include "ode/nopendeserver.h"

nOpendeTriMeshGeom::~nOpendeTriMeshGeom()
{
    // the geom must go before the data it points at
    DestroyGeom();
}

// ODE needs data to create a tri-mesh geom; until it gets its tri-mesh the
// geom holds one degenerate triangle, which touches nothing.
dGeomID nOpendeTriMeshGeom::CreateGeom(dSpaceID space)
{
    static const float coords[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    static const uint32_t indices[3] = {0, 1, 2};
    mesh = std::make_shared<nOpendeTriMesh>("");
    mesh->SetData(coords, 3, indices, 3);
    return dCreateTriMesh(space, mesh->GetDataId(), nullptr, nullptr, nullptr);
}

void nOpendeTriMeshGeom::SetTriMesh(const char* id)
{
    std::shared_ptr<nOpendeTriMesh> triMesh = nOpendeServer::Instance()->GetTriMesh(id);
    n_assert(triMesh);
    dGeomTriMeshSetData(Id(), triMesh->GetDataId());
    mesh = std::move(triMesh);
    triMeshId = id;
}
