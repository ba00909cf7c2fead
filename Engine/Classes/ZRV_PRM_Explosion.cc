/*
 * Reads an explosion's radius and impulse in init, and in load takes its model into a resource
 * reference that clear and the destructor give back.
 */
#include "ZRV_PRM_Explosion.h"
#include "ZRV_Resources.h"

ZRV_PRM_Explosion::~ZRV_PRM_Explosion()
{
    // Must run here, while m_res_model still exists: a virtual call from the base destructor would
    // no longer reach this class.
    ZRV_PRM_Explosion::clear();
}

bool ZRV_PRM_Explosion::init()
{
    if (!ZRV_PRM_Parameters::init() || !checkNotContainer())
        return false;
    readParam(P_RADIUS, m_f_radius);
    readParam(P_IMPULSE, m_f_impulse);
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Explosion::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    if (isParam(P_MODEL) && !m_res_model.take(ZRV_Resources::preloadModel(getParam(P_MODEL).getString())))
        return false;
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Explosion::setReferenced(bool referenced)
{
    m_res_model.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

// Radius and impulse keep their values until keys replace them.
void ZRV_PRM_Explosion::clear()
{
    m_res_model.release();
    m_b_loaded = false;
    m_b_inited = false;
    ZRV_PRM_Parameters::clear();
}
