#ifndef ZRV_POW_CLOAKING_H
#define ZRV_POW_CLOAKING_H
// Fades the hero and what its hands hold to 40 % without shadows and hides
// it from the AI's eyes; it can be heard only by chance while it walks or
// shoots. The record lowers the damage the hero takes meanwhile.
#include "ZRV_POW_ZorvanPower.h"

class AI_Agent;

class ZRV_POW_Cloaking : public ZRV_POW_ZorvanPower
{
public:
    static const int HANDS = 4;

    ZRV_POW_Cloaking();
    ~ZRV_POW_Cloaking() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;

private:
    AI_Agent* heroAI() const;
    void setPerceivable(bool perceivable) const;
    ZRV_GO_GameObject* heldObject(int hand) const;
    void rememberHeldObjects();
    void followHandChanges();
    // Transparency and shadow of the hero and its held objects.
    void setLook(bool cloaked) const;
    void matchHeldObjects() const;
    bool isConspicuous(float dt) const;
    void fadeBack(float dt);

    double m_d_check_timer = 0.0;
    double m_d_check_period = 1.0;
    nRef<ZRV_GO_GameObject> m_ref_held[HANDS];
    bool m_b_finish_sound = false;
};

#endif
