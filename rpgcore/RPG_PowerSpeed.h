#ifndef RPG_POWERSPEED_H
#define RPG_POWERSPEED_H
// The speed power slows the world to its speed factor, so its time runs
// down by world time divided by that factor: real time.
#include "rpgcore/RPG_Power.h"

class RPG_PowerSpeed : public RPG_Power
{
public:
    explicit RPG_PowerSpeed(RPG_Zorvan* owner) : RPG_Power(SPEED, owner) {}

    void update(double frameTime) override;

    double getSpeedFactor(int level) const { return m_factors.get(level); }
    void setSpeedFactor(int level, double factor) { m_factors.set(level, factor); }

private:
    RPG_Levels<double> m_factors;
};

#endif
