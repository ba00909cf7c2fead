#include "ode/nopendespace.h"
#include "kernel/nkernelserver.h"
#include <cstring>

nOpendeSpace::~nOpendeSpace()
{
    // with cleanup off ODE only takes the geoms out
    if (id)
        dSpaceDestroy(id);
}

bool nOpendeSpace::FindSpace(const char* path, dSpaceID& out)
{
    if (strcmp(path, "none") == 0) {
        out = nullptr;
        return true;
    }
    nRoot* obj = nKernelServer::Instance()->Lookup(path);
    if (!obj || !obj->IsA("nopendespace") || !static_cast<nOpendeSpace*>(obj)->GetId()) {
        n_printf("nOpendeSpace: no space at '%s'\n", path);
        return false;
    }
    out = static_cast<nOpendeSpace*>(obj)->GetId();
    return true;
}

bool nOpendeSpace::Create(const char* parentPath)
{
    n_assert(!id);
    dSpaceID parent;
    if (!FindSpace(parentPath, parent))
        return false;
    id = CreateSpace(parent);
    dSpaceSetCleanup(id, 0);
    return true;
}

dSpaceID nOpendeSpace::Id() const
{
    n_assert2(id, "nOpendeSpace used before Create");
    return id;
}

void nOpendeSpace::Collide(void* data, dNearCallback* callback)
{
    dSpaceCollide(Id(), data, callback);
}

int nOpendeSpace::GetNumGeoms() const
{
    return dSpaceGetNumGeoms(Id());
}

dGeomID nOpendeSpace::GetGeom(int index) const
{
    n_assert(index >= 0 && index < GetNumGeoms());
    return dSpaceGetGeom(Id(), index);
}

void nOpendeSpace::AddGeom(dGeomID geom)
{
    dSpaceID current = dGeomGetSpace(geom);
    if (current == Id())
        return;
    if (current)
        dSpaceRemove(current, geom);
    // ODE puts the geom at the head of the list, where it expects the geoms
    // whose bounds are out of date, and stops recomputing at the first clean
    // one: a clean geom put in front would hide those behind it
    dSpaceClean(Id());
    dSpaceAdd(Id(), geom);
}

void nOpendeSpace::RemoveGeom(dGeomID geom)
{
    if (Contains(geom))
        dSpaceRemove(Id(), geom);
}

bool nOpendeSpace::Contains(dGeomID geom) const
{
    return dGeomGetSpace(geom) == Id();
}
