#ifndef RPG_OWNABLE_H
#define RPG_OWNABLE_H
// An agent that a character can own: guns, items, explosions, projectiles.
// The owner reference turns invalid by itself when the owner is deleted.
#include "rpgcore/RPG_Agent.h"
#include "kernel/nref.h"

class RPG_Ownable : public RPG_Agent
{
public:
    bool isOwnable() const override { return true; }

protected:
    explicit RPG_Ownable(int type) : RPG_Agent(type) {}
    ~RPG_Ownable() override = default;

private:
    friend class RPG_Agent;
    nRef<RPG_Agent> m_ref_owner;
};

#endif
