#ifndef ZRV_RPG_WORLD_H
#define ZRV_RPG_WORLD_H
// The role-playing world of a level's role-playing space: tells the game
// objects of its agents when they are hit or killed, and counts the kills.
#include "rpgcore/RPG_World.h"

class ZRV_RPG_Space;

class ZRV_RPG_World : public RPG_World
{
public:
    explicit ZRV_RPG_World(ZRV_RPG_Space* space) : m_ptr_space(space) {}

    void onHit(RPG_Agent* attacker, RPG_Agent* victim) override;
    void onKill(RPG_Agent* victim) override;

private:
    ZRV_RPG_Space* m_ptr_space;
};

#endif
