/*
 * Keeps an agent's box, and its place in the world's grid, in step with its position, and forwards
 * ownership to RPG_Ownable.
 */
#include "rpgcore/RPG_Agent.h"
#include "rpgcore/RPG_Ownable.h"
#include "rpgcore/RPG_World.h"

namespace {

bbox3 boxAround(const vector3& centre, float halfExtent)
{
    const vector3 half(halfExtent, halfExtent, halfExtent);
    return bbox3(centre - half, centre + half);
}

}  // namespace

RPG_Agent::RPG_Agent(int type) : m_type(type), m_box(boxAround(vector3(0.0f, 0.0f, 0.0f), 0.5f))
{
}

RPG_Agent::~RPG_Agent() = default;

void RPG_Agent::setPosition(const vector3& position)
{
    m_position = position;
    m_box = boxAround(position, 1.0f);
    // An agent without a world only updates its own box.
    if (m_ptr_world)
        m_ptr_world->m_grid.move(this, m_box);
}

void RPG_Agent::setOwner(RPG_Agent* owner)
{
    // The static cast relies on isOwnable; for other agents the call does nothing.
    if (isOwnable())
        static_cast<RPG_Ownable*>(this)->m_ref_owner = owner;
}

RPG_Agent* RPG_Agent::getOwner() const
{
    return isOwnable() ? static_cast<const RPG_Ownable*>(this)->m_ref_owner.get_unsafe() : nullptr;
}
