#ifndef RPG_WORLD_H
#define RPG_WORLD_H
// The role-playing world of one level: its agents in a grid of the ground, the
// hits queued since the last step, the damage rules, pick up and drop. The
// game learns the results of hits through onHit and onKill.
//
// Every agent must be removed before the world is destroyed.
#include "rpgcore/RPG_Hit.h"
#include "kernel/narray.h"
#include "kernel/nlist.h"
#include "spatial/nspheregrid.h"

class RPG_Zorvan;

class RPG_World
{
public:
    RPG_World();
    virtual ~RPG_World();
    RPG_World(const RPG_World&) = delete;
    RPG_World& operator=(const RPG_World&) = delete;

    // The listener; both do nothing here.
    virtual void onHit(RPG_Agent* attacker, RPG_Agent* victim);
    virtual void onKill(RPG_Agent* victim);

    // Null for a type code the world does not know. A hero (type 2)
    // becomes the world's hero.
    RPG_Agent* createAgent(int type);
    // The agent must be in this world; the world's reference is released.
    bool removeAgent(RPG_Agent* agent);
    // The hero, null when there is none.
    RPG_Zorvan* getHero() const;

    // Applied in the next step.
    void addHit(RPG_Agent* attacker, RPG_Agent* victim, float value = 0.0f);
    // The per-frame step: the hero's powers, then the hero's hits, then the rest.
    void trigger(double frameTime);
    // The damage of the hit, which is marked processed.
    int computeDamage(RPG_Hit& hit);
    // Damages a character and reports the hit or the kill when damage was taken.
    void applyDamage(RPG_Agent* attacker, RPG_Agent* victim, int amount);

    int getHitsNumber() const { return m_arr_hits.Size(); }
    RPG_Hit& getHit(int index) { return m_arr_hits[index]; }

    void pickUp(RPG_Agent* receiver, RPG_Agent* object);
    // Only when `owner` owns the object.
    void dropObject(RPG_Agent* owner, RPG_Agent* object);
    // The agents whose box spheres a sphere meets, in creation order, without `excluded`.
    void collectAgents(const vector3& centre, float radius, nArray<RPG_Agent*>& out, const RPG_Agent* excluded);

private:
    friend class RPG_Agent;  // moves its entry in the grid
    static RPG_Agent* newAgent(int type);
    static bool isHeroHit(const RPG_Hit& hit);
    void applyHits(int count, bool heroOnly);
    void dropHits(int count);

    nList m_agents;
    nSphereGrid<RPG_Agent> m_grid;
    nRef<RPG_Zorvan> m_ref_hero;
    nArray<RPG_Hit> m_arr_hits;
};

#endif
