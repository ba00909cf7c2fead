#ifndef RPG_POWERATTACK_H
#define RPG_POWERATTACK_H
// The mental attack: per level, the ID of the explosion it sets off.
#include "rpgcore/RPG_Power.h"

class RPG_PowerAttack : public RPG_Power
{
public:
    explicit RPG_PowerAttack(RPG_Zorvan* owner) : RPG_Power(ATTACK, owner) {}

    nString getAttackExplosionId(int level) const override { return m_explosions.get(level); }
    void setAttackExplosionId(int level, const nString& id) { m_explosions.set(level, id); }

private:
    RPG_Levels<nString> m_explosions;
};

#endif
