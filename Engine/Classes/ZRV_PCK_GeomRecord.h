#ifndef ZRV_PCK_GEOMRECORD_H
#define ZRV_PCK_GEOMRECORD_H
// One pick geom of a pick agent: the shape, the transform geom that
// carries it in the pick space, its debug shape and its tri-mesh id.
#include "ZRV_DT_String.h"
#include "kernel/nref.h"
#include "ode/nopendetransformgeom.h"
#include "scene/nshapenode.h"

struct ZRV_PCK_GeomRecord
{
    // in the pick space; carries the game object's pose
    nRef<nOpendeTransformGeom> m_ref_transform;
    // the shape, at the transform's origin unless its maker moved it
    nRef<nOpendeGeom> m_ref_geom;
    // invalid without a debug shape
    nRef<nShapeNode> m_ref_debug_shape;
    // empty unless the shape is a registered tri-mesh
    ZRV_DT_String m_str_trimesh_id;
};

#endif
