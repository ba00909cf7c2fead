#ifndef ZRV_POW_SPEED_H
#define ZRV_POW_SPEED_H
// Slows the world to the speed factor of the power's level while the hero
// and its camera keep their pace, over one second each way.
#include "ZRV_POW_ZorvanPower.h"

class ZRV_POW_Speed : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Speed();
    // Never leaves the game slowed once the hero is gone.
    ~ZRV_POW_Speed() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;

    double getFactor() const { return m_d_factor; }

private:
    double targetFactor() const;
    // Towards the target by `step` of the way, stopping there.
    void slowDown(double step);
    void applyFactor(double factor);

    double m_d_factor = 1.0;
};

#endif
