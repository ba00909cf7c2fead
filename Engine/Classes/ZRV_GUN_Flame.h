#ifndef ZRV_GUN_FLAME_H
#define ZRV_GUN_FLAME_H
// The flame thrower: every accepted fire records a burst, and the next
// update hits every non-friend in a capsule from the muzzle along the aim.
// Its model's particle nodes burn while the trigger is held.
#include "ZRV_GUN_Gun.h"
#include "ZRV_TFragArray.h"
#include "ZRV_GO_ModelContext.h"

class ZRV_GUN_Flame : public ZRV_GUN_Gun
{
public:
    // The model must hold particle nodes as its direct children.
    explicit ZRV_GUN_Flame(nSceneNode* model);

    void update(double time, double frame_time, int frame_id) override;
    bool fire(ZRV_GO_GameObject* target) override;
    int getKind() const override { return FLAME; }
    float getMaxRange() const override;

    void updateEffects(double time, int frame_id);
    void endUpdate(double frame_time);

private:
    struct Burst
    {
        bool done = false;
    };

    float radius() const;
    float length() const;
    void burn();

    ZRV_TFragArray<Burst> m_bursts;
    ZRV_GO_ModelContext m_effect;
};

#endif
