#ifndef ZRV_POW_SHIELD_H
#define ZRV_POW_SHIELD_H
// Shows the shield that the hero's record runs: an effect that fades in on
// the hero, follows it and fades out where it was once the record stops
// (its time ran out or its absorption was used up).
#include "ZRV_POW_ZorvanPower.h"

class ZRV_POW_Shield : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Shield();
    ~ZRV_POW_Shield() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;
    void saveState(nString& value) const override;

private:
    bool m_b_finish_sound = false;
};

#endif
