#ifndef N_OPENDETRIMESHGEOM_H
#define N_OPENDETRIMESHGEOM_H
// A tri-mesh geom over a tri-mesh of the ODE server's registry. It keeps
// its tri-mesh alive, so deleting the id from the registry while the geom
// lives is safe.
#include "ode/nopendegeom.h"
#include "ode/nopendetrimesh.h"
#include "kernel/nstring.h"
#include <memory>

class nOpendeTriMeshGeom : public nOpendeGeom
{
public:
    ~nOpendeTriMeshGeom() override;
    // The registered tri-mesh of that id; an id the ODE server does not
    // know is fatal.
    void SetTriMesh(const char* id);
    const char* GetTriMesh() const { return triMeshId.Get(); }

protected:
    dGeomID CreateGeom(dSpaceID space) override;

private:
    std::shared_ptr<nOpendeTriMesh> mesh;
    nString triMeshId;
};

#endif
