#ifndef RPG_POWERVALUES_H
#define RPG_POWERVALUES_H
// A power record with one number per level: the telekinesis value, or the
// cloaking factor by which damage to the cloaked hero is multiplied.
#include "rpgcore/RPG_Power.h"

class RPG_PowerValues : public RPG_Power
{
public:
    RPG_PowerValues(int index, RPG_Zorvan* owner) : RPG_Power(index, owner) {}

    float getValue(int level) const { return m_values.get(level); }
    void setValue(int level, float value) { m_values.set(level, value); }

private:
    RPG_Levels<float> m_values;
};

#endif
