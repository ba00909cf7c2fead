#ifndef ZRV_PHY_COLLISIONRECORD_H
#define ZRV_PHY_COLLISIONRECORD_H
// One collision geom of a physics agent: the outer geom (the transform
// geom when one carries the geom), the block it was composed from, and the
// envelope type and offset as they were when it was composed (the parts of
// a cylinder come from templates that the next cylinder overwrites).
#include "kernel/nref.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class nOpendeGeom;
class ZRV_PRM_Collision;

struct ZRV_PHY_CollisionRecord
{
    nRef<nOpendeGeom> m_ref_geom;
    nRef<ZRV_PRM_Collision> m_ref_params;
    int m_i_type = 0;
    vector3 m_v_offset_position;
    quaternion m_q_offset_rotation;
};

#endif
