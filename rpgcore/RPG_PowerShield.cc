#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_Zorvan.h"

bool RPG_PowerShield::activate()
{
    if (!RPG_Power::activate())
        return false;
    m_remaining = getShieldAbsorption(getLevel());
    return true;
}

int RPG_PowerShield::absorb(int amount)
{
    if (!isActive())
        return amount;
    if (m_remaining > amount) {
        m_remaining -= amount;
        return 0;
    }
    // The last hit breaks the shield; what is left of the shield stays.
    setInactive();
    return amount - m_remaining;
}

void RPG_PowerShield::setRemainingAbsorption(int remaining)
{
    m_remaining = remaining;
    setOwnerChanged();
}
