#ifndef RPG_POWERSHIELD_H
#define RPG_POWERSHIELD_H
// The shield absorbs damage up to the absorption of its level, then stops.
#include "rpgcore/RPG_Power.h"

class RPG_PowerShield : public RPG_Power
{
public:
    explicit RPG_PowerShield(RPG_Zorvan* owner) : RPG_Power(SHIELD, owner) {}

    bool activate() override;
    // The part of the damage that gets through.
    int absorb(int amount);

    int getShieldAbsorption(int level) const override { return m_absorption.get(level); }
    void setShieldAbsorption(int level, int absorption) { m_absorption.set(level, absorption); }
    int getRemainingAbsorption() const { return m_remaining; }
    void setRemainingAbsorption(int remaining);

private:
    RPG_Levels<int> m_absorption;
    int m_remaining = 0;
};

#endif
