#ifndef RPG_POWER_H
#define RPG_POWER_H
// One of the hero's nine power records: the level the hero has reached
// (-1 not acquired), whether the power runs and how long it still runs, and
// the per-level values of the powers table. The game-side power starts it
// with activate; the world's step counts it down through update.
#include "rpgcore/RPG_Levels.h"
#include "kernel/nstring.h"

class RPG_Zorvan;

constexpr int RPG_POWER_NUMBER = 9;

class RPG_Power
{
public:
    enum
    {
        SPEED = 0,
        TELEKINESIS = 1,
        CLOAKING = 2,
        SHIELD = 3,
        TELEPORT = 4,
        ATTACK = 5,
        STOPTIME = 6,
        PUPPET = 7,
        REGENERATION = 8,
    };

    RPG_Power(int index, RPG_Zorvan* owner) : m_index(index), m_ptr_owner(owner) {}
    virtual ~RPG_Power() = default;
    RPG_Power(const RPG_Power&) = delete;
    RPG_Power& operator=(const RPG_Power&) = delete;

    // Runs the power for the duration of its level. A power not acquired
    // (level -1) does not start and answers false.
    virtual bool activate();
    virtual void update(double frameTime);

    int getIndex() const { return m_index; }
    RPG_Zorvan* getOwner() const { return m_ptr_owner; }

    int getLevel() const { return m_level; }
    // Refuses, with a log line, a level outside -1..3.
    bool setLevel(int level);
    bool isActive() const { return m_active; }
    void setInactive();
    double getTime() const { return m_time; }
    // Restores a running power with that time left; like activate, only
    // for an acquired power.
    bool setTime(double time);

    // Table values; setting them leaves the owner's changed flag alone.
    double getDuration(int level) const { return m_durations.get(level); }
    void setDuration(int level, double duration) { m_durations.set(level, duration); }
    nString getString(int level) const { return m_strings.get(level); }
    void setString(int level, const nString& text) { m_strings.set(level, text); }

    // The values of other records, for the user interface; 0 or empty here.
    virtual int getShieldAbsorption(int level) const;
    virtual float getTeleportRange(int level) const;
    virtual float getTeleportMinimum(int level) const;
    virtual nString getAttackExplosionId(int level) const;
    virtual float getStopTimeRange(int level) const;

    static bool isLevel(int level) { return RPG_Levels<int>::contains(level); }

protected:
    // Counts the time left down by `step`; the power ends below 0.
    void countDown(double step);
    void setOwnerChanged();

private:
    int m_index;
    int m_level = -1;
    bool m_active = false;
    RPG_Levels<double> m_durations;
    double m_time = 0.0;
    RPG_Levels<nString> m_strings;
    RPG_Zorvan* m_ptr_owner;
};

#endif
