/*
 * Turns the generic keys of a block into the settings of a projectile and holds the model and
 * creator it names. init fills m_values from the keys, load takes the resources, and clear gives
 * both up before the base drops the parameters.
 */
#include "ZRV_PRM_Projectile.h"
#include "ZRV_Resources.h"

ZRV_PRM_Projectile::~ZRV_PRM_Projectile()
{
    ZRV_PRM_Projectile::clear();
}

// A word that names no kind makes a generic projectile.
void ZRV_PRM_Projectile::parseKind()
{
    static const char* const kinds[] = {"generic", "grenade", "rocket", "arrow"};
    // Without the key, kind keeps the default that init has just restored.
    if (!isParam(P_TYPE))
        return;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    // The position in kinds becomes the kind, so "rocket" gives 2; reordering the words would
    // change the meaning of the numbers.
    m_values.kind = findWord(word, kinds);
    if (m_values.kind < 0) {
        n_printf("Unknown projectile type \"%s\". Generic type was set.\n", word.Get());
        m_values.kind = K_GENERIC;
    }
}

bool ZRV_PRM_Projectile::init()
{
    if (!ZRV_PRM_Parameters::init() || !checkNotContainer())
        return false;
    // readParam leaves its target alone when a key is missing, so without this reset a second init
    // would keep old values.
    m_values = Values();
    parseKind();
    readParam(P_LIFETIME, m_values.lifetime);
    readParam(P_LINEARVELOCITY, m_values.thrust);
    readParam(P_LOCK, m_values.lock);
    // Keys are shared by all block classes, and here the field tells the use: "holder" carries a
    // fall acceleration and "state" a start age.
    readParam(P_HOLDER, m_values.fall_acceleration);
    readParam(P_STATE, m_values.start_age);
    readParam(P_GAMEOBJECT, m_values.target_name);
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Projectile::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    // A model kept from an earlier load that failed at the creator is not taken again.
    if (isParam(P_MODEL) && !m_res_model.isvalid() &&
        !m_res_model.take(ZRV_Resources::preloadModel(getParam(P_MODEL).getString())))
        return false;
    if (isParam(P_PROTOTYPE) && !m_res_creator.take(ZRV_Resources::getCreator(getParam(P_PROTOTYPE).getString())))
        return false;
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Projectile::setReferenced(bool referenced)
{
    m_res_model.setReferenced(referenced);
    m_res_creator.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Projectile::clear()
{
    // a load that failed half-way holds resources too
    m_res_model.release();
    m_res_creator.release();
    m_b_loaded = false;
    if (m_b_inited) {
        m_values = Values();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
