#ifndef ZRV_GUN_HAMMER_H
#define ZRV_GUN_HAMMER_H
// A heavy melee weapon: every accepted fire records a strike, and the next
// update hits and pushes everything within reach inside a horizontal cone
// in front of the muzzle. The first particle node of its model flashes.
#include "ZRV_GUN_Gun.h"
#include "ZRV_TFragArray.h"
#include "ZRV_GO_ModelContext.h"
#include <cstdint>

class nParticleShapeNode;

class ZRV_GUN_Hammer : public ZRV_GUN_Gun
{
public:
    // A model, when given, must have a particle node as its first child.
    explicit ZRV_GUN_Hammer(nSceneNode* model);

    void update(double time, double frame_time, int frame_id) override;
    bool fire(ZRV_GO_GameObject* target) override;
    int getKind() const override { return HAMMER; }
    float getMaxRange() const override { return reach(); }

    bool isEffectOn() const { return m_b_effect_on; }

private:
    enum STRIKE : uint8_t { S_DONE = 1 };

    float reach() const;
    float angle() const;
    nParticleShapeNode* effectNode() const;
    bool hasPendingStrike();
    void updateEffect(double time, int frame_id);
    void strike();
    // Whether the object lies within the cone, seen from above.
    bool isInCone(const vector3& offset) const;

    ZRV_TFragArray<uint8_t> m_strikes;
    ZRV_GO_ModelContext m_effect;
    // The emission state this hammer last gave its effect node.
    bool m_b_effect_on = false;
};

#endif
