/*
 * Lets tests run an RPG world and compare what it reports as plain strings. Make creates an agent,
 * tags it with a name through its user data and remembers it; the world's callbacks turn those
 * names into lines in events. The fixture's destructor removes the agents that are still alive.
 */
#ifndef RPG_FIXTURE_H
#define RPG_FIXTURE_H
// A world whose listener writes down what it hears, with helpers that make
// agents of each kind. Every agent made here is removed again at the end.
#include "rpgcore/RPG_Explosion.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Item.h"
#include "rpgcore/RPG_Projectile.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class CaptureLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// Names agents by their user data, a C string.
inline std::string NameOf(const RPG_Agent* agent)
{
    // A null agent is fine, but a living one must have its user data set, as a std::string can't
    // be made from a null pointer.
    return agent ? static_cast<const char*>(agent->getUserData()) : "null";
}

class RecordingWorld : public RPG_World
{
public:
    void onHit(RPG_Agent* attacker, RPG_Agent* victim) override
    {
        events.push_back("hit " + NameOf(victim) + " by " + NameOf(attacker));
    }
    void onKill(RPG_Agent* victim) override
    {
        // The name is read before the removal below, after which victim must not be used.
        events.push_back("kill " + NameOf(victim));
        if (removeOnKill)
            removeAgent(victim);
    }

    std::vector<std::string> events;
    bool removeOnKill = false;
};

class RpgTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so messages from the world's own constructor don't reach
    // log.
    RpgTest() { ks.SetLogHandler(&log); }
    ~RpgTest() override
    {
        // What the listener removed is gone already.
        for (nRef<RPG_Agent>& agent : made)
            if (agent.isvalid())
                world.removeAgent(agent.get());
    }

    // The cast is unchecked, so T has to fit the type number. The name is kept as a pointer and
    // must outlive the agent, as a string literal does.
    template <class T> T* Make(int type, const char* name)
    {
        RPG_Agent* agent = world.createAgent(type);
        agent->setUserData(const_cast<char*>(name));
        made.emplace_back(agent);
        return static_cast<T*>(agent);
    }
    RPG_Character* Character(const char* name, int health = 100)
    {
        RPG_Character* c = Make<RPG_Character>(RPG_Agent::CHARACTER, name);
        c->setHealth(health);
        // Clears the flag after the set-up, so that a test sees the changes it causes itself.
        c->setChanged(false);
        return c;
    }
    RPG_Zorvan* Hero()
    {
        RPG_Zorvan* hero = Make<RPG_Zorvan>(RPG_Agent::ZORVAN, "hero");
        hero->setChanged(false);
        return hero;
    }
    RPG_Gun* Gun(const char* name, int attack, RPG_Agent* owner = nullptr)
    {
        RPG_Gun* gun = Make<RPG_Gun>(RPG_Agent::GUN, name);
        gun->setAttack(attack);
        gun->setOwner(owner);
        return gun;
    }

    // Members die in reverse order: the world goes before the kernel server, and the log that the
    // server writes to goes last.
    CaptureLog log;
    nKernelServer ks;
    RecordingWorld world;
    std::vector<nRef<RPG_Agent>> made;
};

#endif
