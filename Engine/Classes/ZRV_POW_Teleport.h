#ifndef ZRV_POW_TELEPORT_H
#define ZRV_POW_TELEPORT_H
// Pulls the ammunition power-ups around the hero into its stock and tops up
// every kind of ammunition, once per start; the effect shows until the
// record stops.
#include "ZRV_POW_ZorvanPower.h"
#include "kernel/narray.h"

class RPG_Agent;

class ZRV_POW_Teleport : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Teleport();
    ~ZRV_POW_Teleport() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;

private:
    void pull();

    bool m_b_pending = false;
    nArray<RPG_Agent*> m_arr_agents;
};

#endif
