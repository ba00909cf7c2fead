#ifndef RPG_POWERTELEPORT_H
#define RPG_POWERTELEPORT_H
// Teleport: its range, and a start that tops every ammunition up to the
// level's fraction of the maximum.
#include "rpgcore/RPG_Power.h"

class RPG_PowerTeleport : public RPG_Power
{
public:
    explicit RPG_PowerTeleport(RPG_Zorvan* owner) : RPG_Power(TELEPORT, owner) {}

    bool activate() override;

    float getTeleportRange(int level) const override { return m_range.get(level); }
    void setTeleportRange(int level, float range) { m_range.set(level, range); }
    float getTeleportMinimum(int level) const override { return m_minimum.get(level); }
    void setTeleportMinimum(int level, float minimum) { m_minimum.set(level, minimum); }

private:
    RPG_Levels<float> m_range;
    RPG_Levels<float> m_minimum;
};

#endif
