#ifndef RPG_POWERUP_H
#define RPG_POWERUP_H
// A power-up that only the hero can use: ammunition, a medikit, gadgets or energy.
#include "rpgcore/RPG_Agent.h"

class RPG_PowerUp : public RPG_Agent
{
public:
    enum
    {
        AMMO = 1,
        MEDIKIT = 2,
        GADGET = 3,
        ENERGY = 4,
    };

    RPG_PowerUp() : RPG_Agent(POWERUP) {}

    int getPowerUpType() const { return m_powerup_type; }
    void setPowerUpType(int type) { m_powerup_type = type; }
    // The gun type of ammunition, the gadget class of gadgets.
    int getSubtype() const { return m_subtype; }
    void setSubtype(int subtype) { m_subtype = subtype; }
    int getAmount() const { return m_amount; }
    void setAmount(int amount) { m_amount = amount; }

protected:
    ~RPG_PowerUp() override = default;

private:
    int m_powerup_type = 0;
    int m_subtype = 0;
    int m_amount = 10;
};

#endif
