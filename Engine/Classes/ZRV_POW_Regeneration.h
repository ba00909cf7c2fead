#ifndef ZRV_POW_REGENERATION_H
#define ZRV_POW_REGENERATION_H
// Shows the healing that the hero's record runs: an effect on the hero with
// a start and a finish sound.
#include "ZRV_POW_ZorvanPower.h"

class ZRV_POW_Regeneration : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Regeneration();
    ~ZRV_POW_Regeneration() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;

private:
    bool m_b_finish_sound = false;
};

#endif
