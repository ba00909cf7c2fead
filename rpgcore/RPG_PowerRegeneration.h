#ifndef RPG_POWERREGENERATION_H
#define RPG_POWERREGENERATION_H
// Regeneration heals the hero while it runs, in steps of a little more than 0.2 s.
#include "rpgcore/RPG_Power.h"

class RPG_PowerRegeneration : public RPG_Power
{
public:
    explicit RPG_PowerRegeneration(RPG_Zorvan* owner) : RPG_Power(REGENERATION, owner) {}

    bool activate() override;
    void update(double frameTime) override;

    int getHealthPerSecond(int level) const { return m_health_per_second.get(level); }
    void setHealthPerSecond(int level, int health) { m_health_per_second.set(level, health); }

private:
    RPG_Levels<int> m_health_per_second;
    double m_accumulator = 0.0;
};

#endif
