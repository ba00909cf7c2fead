#ifndef ZRV_POW_TELEKINESIS_H
#define ZRV_POW_TELEKINESIS_H
// Grabs the loose object the hero targets and drags it through the air
// towards the point under the hero's aim while the power key stays held;
// letting go throws it on with its velocity. A grabbed projectile becomes
// the hero's and hurts what it crashes into, the more the faster it flies.
#include "ZRV_POW_ZorvanPower.h"
#include "ZRV_PHY_Server.h"
#include "math/vector3.h"

class ZRV_PHY_Agent;
class ZRV_RPG_Agent;

class ZRV_POW_Telekinesis : public ZRV_POW_ZorvanPower
{
public:
    ZRV_POW_Telekinesis();
    ~ZRV_POW_Telekinesis() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;
    void saveState(nString& value) const override;

    ZRV_GO_GameObject* getHeldObject() const { return m_ref_held.get_unsafe(); }
    ZRV_GO_GameObject* getCandidate() const { return m_ref_candidate.get_unsafe(); }
    // Physical with a body, visual, and neither an actor nor the hero.
    static bool isGrabbable(const ZRV_GO_GameObject* object);
    // The velocity that steers an object at `position` moving at `velocity`
    // towards `target` in one frame of dt.
    static vector3 steer(const vector3& position, const vector3& velocity, const vector3& target, float dt);

private:
    void grab();
    void release();
    void restoreHeld();
    vector3 holdPoint(const vector3& position);
    void move(float dt);
    void checkCrash();
    ZRV_PHY_Agent* heldPhysics() const;

    nRef<ZRV_GO_GameObject> m_ref_candidate;
    nRef<ZRV_GO_GameObject> m_ref_held;
    nRef<ZRV_GO_GameObject> m_ref_crash_victim;
    nRef<ZRV_RPG_Agent> m_ref_previous_owner;
    vector3 m_v_hold_offset;
    bool m_b_contacts_before = false;
    bool m_b_owned = false;
    ZRV_DT_String m_str_saved_name;
    // The hits of the aim ray, kept between frames.
    ZRV_PHY_Server::HitArray m_arr_hits;
};

#endif
