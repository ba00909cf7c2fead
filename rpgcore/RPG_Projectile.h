#ifndef RPG_PROJECTILE_H
#define RPG_PROJECTILE_H
// A projectile; it does its full attack at or above its reference velocity.
#include "rpgcore/RPG_Ownable.h"

class RPG_Projectile : public RPG_Ownable
{
public:
    RPG_Projectile() : RPG_Ownable(PROJECTILE) {}

    int getAttack() const { return m_attack; }
    void setAttack(int attack) { m_attack = attack; }
    float getVelocity() const { return m_velocity; }
    void setVelocity(float velocity) { m_velocity = velocity; }

protected:
    ~RPG_Projectile() override = default;

private:
    int m_attack = 0;
    float m_velocity = 1.0f;
};

#endif
