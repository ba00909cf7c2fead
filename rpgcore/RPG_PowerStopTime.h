#ifndef RPG_POWERSTOPTIME_H
#define RPG_POWERSTOPTIME_H
// Stop time: while it runs, the damage of hits on the frozen victims is
// held back and summed up; when it ends, each victim takes its sum in one
// blow, dealt by the hero.
#include "rpgcore/RPG_Power.h"
#include "kernel/narray.h"
#include "kernel/nref.h"

class RPG_Agent;
class RPG_World;

class RPG_PowerStopTime : public RPG_Power
{
public:
    explicit RPG_PowerStopTime(RPG_Zorvan* owner) : RPG_Power(STOPTIME, owner) {}

    void update(double frameTime) override;

    // The world whose hits the power holds back; set by the world that creates the hero.
    void setWorld(RPG_World* world) { m_ptr_world = world; }
    void addVictim(RPG_Agent* agent);
    int getVictimsNumber() const { return m_arr_victims.Size(); }

    float getStopTimeRange(int level) const override { return m_range.get(level); }
    void setStopTimeRange(int level, float range) { m_range.set(level, range); }

private:
    struct Victim
    {
        nRef<RPG_Agent> agent;
        int damage;
    };

    void holdBackHits();
    void releaseVictims();
    Victim* findVictim(const RPG_Agent* agent);

    RPG_World* m_ptr_world = nullptr;
    RPG_Levels<float> m_range;
    nArray<Victim> m_arr_victims;
};

#endif
