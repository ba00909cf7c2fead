#ifndef ZRV_POW_ZORVANPOWER_H
#define ZRV_POW_ZORVANPOWER_H
// One of the hero's nine powers: the world side of the hero's power record
// of the same index. Starting costs a capsule and runs the record; the power
// builds its effect in the world while the record runs and undoes it once
// the record has stopped. Effects are objects made from the creator of the
// record's level, faded through their visual agent.
#include "ZRV_DT_String.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_ResourceRef.h"
#include "kernel/nref.h"
#include <cstdint>
#include <vector>

class RPG_Power;
class RPG_Zorvan;
class ZRV_GO_Hero;
class ZRV_Level;
class ZRV_PRM_Creator;
class ZRV_PRM_Role;
class ZRV_SND_Agent;

class ZRV_POW_ZorvanPower
{
public:
    enum INDEX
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
        NUMBER = 9,
        NONE = 10,
    };
    enum DIRECTION
    {
        DOWN = -1,
        UP = 1,
    };

    explicit ZRV_POW_ZorvanPower(int index);
    virtual ~ZRV_POW_ZorvanPower();
    ZRV_POW_ZorvanPower(const ZRV_POW_ZorvanPower&) = delete;
    ZRV_POW_ZorvanPower& operator=(const ZRV_POW_ZorvanPower&) = delete;

    // The hero's creator; reads what a saved running power left.
    virtual bool init(ZRV_PRM_Creator* creator);
    virtual void update(float dt) = 0;
    // Takes a capsule and runs the record, when the hero has one.
    virtual void start();
    // The saved value: the level and, while running, the time left and what
    // the power appends.
    virtual void saveState(nString& value) const;
    // Stops the record; the power undoes its effect and never starts again.
    void stop();

    void setGameObject(ZRV_GO_Hero* hero);
    ZRV_GO_Hero* getHero() const;
    void setRPGPower(RPG_Power* record) { m_ptr_rpg = record; }
    RPG_Power* getRPGPower() const { return m_ptr_rpg; }
    int getIndex() const { return m_i_index; }
    // The record's level, -1 without a record.
    int getLevel() const;
    bool isRunning() const;
    bool isEnabled() const { return testFlag(F_ENABLED); }
    bool hasEffect() const { return m_ref_effect.isvalid(); }
    ZRV_GO_GameObject* getEffect() const { return m_ref_effect.get_unsafe(); }

    // "powerspeed" ... "powerregeneration".
    static const char* roleKey(int index);
    // The block of the creator's role that holds the hero's keys, or null.
    static ZRV_PRM_Role* findRoleParams(ZRV_PRM_Creator* creator);

protected:
    enum FLAG : uint8_t
    {
        F_ENABLED = 1,
        F_SHOWN = 2,
        F_FADING_IN = 4,
        F_RESTORE = 8,
    };
    bool testFlag(uint8_t flag) const { return (m_u_flags & flag) != 0; }
    void setFlag(uint8_t flag, bool on) { m_u_flags = on ? uint8_t(m_u_flags | flag) : uint8_t(m_u_flags & ~flag); }

    void setFadeTimes(double fade_in, double fade_out);
    void setMinimumAlpha(float alpha) { m_f_min_alpha = alpha; }

    // The effect creators of levels 0 to 3; false when one is missing or fails.
    bool initCreators();
    void spawnEffect();
    void removeEffect();
    // Starts a power that is not running with a new effect in place of any
    // old one; false when it was running already or did not start.
    bool startWithNewEffect();
    // Takes the effect as it is, for the power whose effect is the hero itself.
    void setEffect(ZRV_GO_GameObject* object);
    void followHero();
    // The saved value of the power's key in the hero's role block; the block
    // must exist, a missing key gives null.
    const ZRV_DT_String* findSavedValue(ZRV_PRM_Creator* creator) const;
    // The ";"-separated parts of the saved value; empty without one.
    std::vector<nString> savedParts(ZRV_PRM_Creator* creator) const;

    void stepFadeIn(float dt, int direction);
    void stepFadeOut(float dt, int direction);
    // The alpha a restored running power has reached by now.
    void fadeFromElapsed(int direction);
    void setEffectAlpha(float alpha);
    float getEffectAlpha() const;

    ZRV_Level* level() const;
    RPG_Zorvan* heroRecord() const;
    // Plays the hero's sound of that name, when it has one; false otherwise.
    bool playHeroSound(const char* name) const;
    // Plays the sound of an object by name, or all of them with null.
    static bool playSound(ZRV_GO_GameObject* object, const char* name);

private:
    // The new alpha of a fade step; true when the fade has ended.
    bool fadeStep(float dt, int direction, double time);

    ZRV_PRM_ResourceRef<ZRV_PRM_Creator> m_ref_creator[4];
    nRef<ZRV_GO_GameObject> m_ref_effect;
    nRef<ZRV_GO_GameObject> m_ref_zorvan;
    RPG_Power* m_ptr_rpg = nullptr;
    double m_d_fade_in = 0.2;
    double m_d_fade_out = 0.2;
    float m_f_min_alpha = 0.0f;
    uint8_t m_u_flags = F_ENABLED;
    int m_i_index;
};

#endif
