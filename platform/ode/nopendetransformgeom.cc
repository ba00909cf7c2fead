#include "ode/nopendetransformgeom.h"

// ODE 0.16 marks transform geoms deprecated in favour of geom offsets, but
// offsets need a body and give no geom of their own to put into a space,
// give data to and report in contacts, which the callers rely on.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

dGeomID nOpendeTransformGeom::CreateGeom(dSpaceID space)
{
    return dCreateGeomTransform(space);
}

void nOpendeTransformGeom::SetInfo(int mode)
{
    dGeomTransformSetInfo(Id(), mode);
}

int nOpendeTransformGeom::GetInfo() const
{
    return dGeomTransformGetInfo(Id());
}

bool nOpendeTransformGeom::SetGeom(nOpendeGeom* geom)
{
    if (geom && (!geom->GetId() || !geom->IsPlaceable() || dGeomGetSpace(geom->GetId()) || dGeomGetBody(geom->GetId()))) {
        n_printf("nOpendeTransformGeom: '%s' can't carry '%s': it must be created, placeable, in no space and on no body\n",
                 GetFullName().Get(), geom->GetFullName().Get());
        return false;
    }
    if (wrapped.isvalid())
        wrapped->wrapper.invalidate();
    dGeomTransformSetGeom(Id(), geom ? geom->GetId() : nullptr);
    wrapped = geom;
    if (geom)
        geom->wrapper = this;
    return true;
}
