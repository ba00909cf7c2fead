#ifndef ZRV_RPG_ROLEKEYS_H
#define ZRV_RPG_ROLEKEYS_H
// The role keys: key/value texts of a role block's "characteristic" list
// that hold the role state a level saved. Read, they override the table
// values of a new role-playing agent; written, they keep what differs.
class RPG_Agent;
class ZRV_PRM_Parameters;
class ZRV_PRM_Role;
class ZRV_RPG_Space;

class ZRV_RPG_RoleKeys
{
public:
    // Applies the block's keys that the agent's role reads; an "owner" key
    // becomes an owner request of the space.
    static void read(const ZRV_PRM_Role& block, RPG_Agent* agent, ZRV_RPG_Space* space);
    // Writes the "characteristic" list of the agent's role into the block,
    // with the source's other keys as they were, so none is lost.
    static void write(const RPG_Agent* agent, const ZRV_PRM_Role& source, ZRV_PRM_Parameters* block);
};

#endif
