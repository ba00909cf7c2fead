/*
 * Reads a role's type, prototype name and property overrides from the block's parameters and looks
 * overrides up by name. init does the reading, so load has only its flag to set. A container keeps
 * no values of its own.
 */
#include "ZRV_PRM_Role.h"

ZRV_PRM_Role::~ZRV_PRM_Role()
{
    ZRV_PRM_Role::clear();
}

// Each set is {property name, value}; a set without a value gives an empty one.
bool ZRV_PRM_Role::readCharacteristics()
{
    if (!isParam(P_CHARACTERISTIC))
        return true;
    for (const ZRV_DT_Parameter& element : getParam(P_CHARACTERISTIC).getList()) {
        const ZRV_DT_Parameter::List& set = element.getList();
        if (set.Size() < 1 || set.Size() > 2) {
            n_printf("Mismatched parameters!");
            return false;
        }
        ZRV_DT_StringPair pair;
        pair.first = set[0].getString();
        if (set.Size() == 2)
            pair.second = set[1].getString();
        m_arr_characteristics.Append(pair);
    }
    return true;
}

void ZRV_PRM_Role::forgetValues()
{
    m_str_role_type.Clear();
    m_str_prototype_name.Clear();
    m_arr_characteristics.Clear();
}

bool ZRV_PRM_Role::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (isContainer())
        return true;
    // init has no early return for a block already read, so without this a second init would
    // append the characteristics again.
    forgetValues();
    readParam(P_TYPE, m_str_role_type);
    readParam(P_PROTOTYPE, m_str_prototype_name);
    if (!readCharacteristics())
        return false;
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Role::load()
{
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Role::clear()
{
    m_b_loaded = false;
    if (m_b_inited) {
        forgetValues();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

// The pointer leads into m_arr_characteristics, so it must not be kept across clear or another
// init, which empty that array.
const ZRV_DT_String* ZRV_PRM_Role::findProperty(const ZRV_DT_String& name) const
{
    for (const ZRV_DT_StringPair& pair : m_arr_characteristics)
        if (pair.first == name)
            return &pair.second;
    return nullptr;
}
