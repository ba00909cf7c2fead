#ifndef RPG_EXPLOSION_H
#define RPG_EXPLOSION_H
// An explosion; its damage falls off linearly to 0 at its radius.
#include "rpgcore/RPG_Ownable.h"

class RPG_Explosion : public RPG_Ownable
{
public:
    RPG_Explosion() : RPG_Ownable(EXPLOSION) {}

    int getAttack() const { return m_attack; }
    void setAttack(int attack) { m_attack = attack; }
    float getRadius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

protected:
    ~RPG_Explosion() override = default;

private:
    int m_attack = 10;
    float m_radius = 10.0f;
};

#endif
