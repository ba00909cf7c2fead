#ifndef ZRV_POW_MENTALATTACK_H
#define ZRV_POW_MENTALATTACK_H
// Sets off an explosion owned by the hero at the point the hero aims at,
// once per running time of the record.
#include "ZRV_POW_ZorvanPower.h"

class ZRV_POW_MentalAttack : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_MentalAttack();
    ~ZRV_POW_MentalAttack() override;

    bool init(ZRV_PRM_Creator* creator) override;
    // The explosion ends itself.
    void update(float) override {}
    void start() override;
};

#endif
