#ifndef ZRV_GUN_CLOSE_H
#define ZRV_GUN_CLOSE_H
// A melee weapon: each fire arms one strike, and the next update hits the
// single best object within reach of the muzzle. The wielder's animation
// paces the strikes; there is no fire period and no model.
#include "ZRV_GUN_Gun.h"

class ZRV_GUN_Close : public ZRV_GUN_Gun
{
public:
    ZRV_GUN_Close() = default;

    void update(double time, double frame_time, int frame_id) override;
    bool fire(ZRV_GO_GameObject* target) override;
    int getKind() const override { return CLOSE; }
    float getMaxRange() const override;

private:
    // The object to strike among the hit list, or null.
    ZRV_GO_GameObject* chooseVictim() const;
    bool mayStrike(ZRV_GO_GameObject* object) const;

    bool m_b_strike_pending = false;
};

#endif
