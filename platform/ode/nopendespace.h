#ifndef N_OPENDESPACE_H
#define N_OPENDESPACE_H
// Base of the ODE spaces. A space is created inside a parent space given by
// its path, or in "none". Spaces never destroy their geoms: every geom is
// owned by its own wrapper object, which may die before or after the space.
#include "kernel/nroot.h"
#include <ode/ode.h>

class nOpendeSpace : public nRoot
{
public:
    ~nOpendeSpace() override;

    bool Create(const char* parentPath);
    dSpaceID GetId() const { return id; }

    // The id of the space at path, null for "none". Logs and fails when the
    // path names no created space.
    static bool FindSpace(const char* path, dSpaceID& out);

    // dSpaceCollide over the geoms of this space.
    void Collide(void* data, dNearCallback* callback);
    int GetNumGeoms() const;
    dGeomID GetGeom(int index) const;
    // Moves the geom here, out of whatever space held it.
    void AddGeom(dGeomID geom);
    // Takes the geom out when this space holds it.
    void RemoveGeom(dGeomID geom);
    bool Contains(dGeomID geom) const;

protected:
    virtual dSpaceID CreateSpace(dSpaceID parent) = 0;

private:
    dSpaceID Id() const;

    dSpaceID id = nullptr;
};

#endif
