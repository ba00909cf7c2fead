#ifndef ZRV_POW_PUPPET_H
#define ZRV_POW_PUPPET_H
// Turns the actor the hero targets into an ally while the record runs: it
// takes the hero's clan in the AI and the role-playing model, with an effect
// above its head, and gets its own clan back when the record stops.
#include "ZRV_POW_ZorvanPower.h"

class ZRV_POW_Puppet : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Puppet();
    ~ZRV_POW_Puppet() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;
    void saveState(nString& value) const override;

    ZRV_GO_GameObject* getPuppet() const { return m_ref_puppet.get_unsafe(); }
    // An actor that lives and has an AI agent.
    static bool canBePuppet(const ZRV_GO_GameObject* object);
    // On its AI agent and its role-playing character, where it has them.
    static void setClan(ZRV_GO_GameObject* object, int clan);

private:
    void restorePuppet();
    void finish();
    bool isPuppetAlive() const;

    nRef<ZRV_GO_GameObject> m_ref_candidate;
    nRef<ZRV_GO_GameObject> m_ref_puppet;
    int m_i_own_clan = 1;
    int m_i_hero_clan = 1;
    ZRV_DT_String m_str_saved_name;
    float m_f_height = 2.0f;
    bool m_b_finish_sound = false;
};

#endif
