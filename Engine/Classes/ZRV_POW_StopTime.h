#ifndef ZRV_POW_STOPTIME_H
#define ZRV_POW_STOPTIME_H
// Stops time in an upright zone around the point the hero aims at: what
// touches it while the record runs is frozen (no clock, no body, no
// thinking), agents steer around it, and everything frozen gets its state
// back when the record stops. The record sums the damage the frozen
// characters take and deals it then.
#include "ZRV_POW_ZorvanPower.h"
#include "ZRV_PHY_Server.h"
#include "math/matrix44.h"
#include "math/vector3.h"

class AI_Obstacle;

class ZRV_POW_StopTime : public ZRV_POW_ZorvanPower
{
public:
    static constexpr float ZONE_LENGTH = 10.0f;

    ZRV_POW_StopTime();
    ~ZRV_POW_StopTime() override;

    bool init(ZRV_PRM_Creator* creator) override;
    void update(float dt) override;
    void start() override;
    void saveState(nString& value) const override;

    int getFrozenNumber() const { return m_arr_frozen.Size(); }
    bool isFrozen(const ZRV_GO_GameObject* object) const;
    vector3 getCentre() const { return m_m_zone.pos_component(); }
    AI_Obstacle* getObstacle() const { return m_ptr_obstacle; }

private:
    struct Frozen
    {
        nRef<ZRV_GO_GameObject> object;
        double time_scale = 1.0;
        vector3 linear_velocity;
        vector3 angular_velocity;
        int act = 0;
        int special_action = 0;
        bool had_body = false;
        bool body_enabled = false;
        bool ai_deciding = false;
        bool gravity = true;
    };

    void setCentre(const vector3& centre);
    float range() const;
    void createObstacle();
    void releaseObstacle();
    void freezeObjects(bool restoring);
    void freeze(ZRV_GO_GameObject* object, bool restoring);
    void unfreeze();

    nArray<Frozen> m_arr_frozen;
    matrix44 m_m_zone;
    AI_Obstacle* m_ptr_obstacle = nullptr;
    ZRV_PHY_Server::HitArray m_arr_hits;
};

#endif
