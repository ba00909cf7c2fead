#ifndef RPG_GUN_H
#define RPG_GUN_H
// A gun; a hit by it does its attack, adjusted by its owner's bonus.
#include "rpgcore/RPG_Ownable.h"

class RPG_Gun : public RPG_Ownable
{
public:
    // The gun type of no known gun.
    static constexpr int NO_GUN_TYPE = 11;

    RPG_Gun() : RPG_Ownable(GUN) {}

    int getAttack() const { return m_attack; }
    void setAttack(int attack) { m_attack = attack; }
    int getGunType() const { return m_gun_type; }
    void setGunType(int type) { m_gun_type = type; }
    int getAmmo() const { return m_ammo; }
    void setAmmo(int ammo) { m_ammo = ammo; }
    int getMaxAmmo() const { return m_max_ammo; }
    void setMaxAmmo(int ammo) { m_max_ammo = ammo; }

protected:
    ~RPG_Gun() override = default;

private:
    int m_attack = 1;
    int m_gun_type = NO_GUN_TYPE;
    int m_ammo = 0;
    int m_max_ammo = 0;
};

#endif
