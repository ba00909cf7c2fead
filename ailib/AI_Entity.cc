/*
 * Ties an entity to its world: activation needs one, destruction leaves it, and the grid follows a
 * new position only through updateSpatialElement.
 */
#include "ailib/AI_Entity.h"
#include "ailib/AI_World.h"

AI_Entity::AI_Entity(int kind) : m_worldNode(this), m_i_kind(kind) {}

AI_Entity::~AI_Entity()
{
    if (m_ptr_world)
        m_ptr_world->removeEntity(this);
}

void AI_Entity::setActive(bool active)
{
    if (!active || m_ptr_world)
        m_b_active = active;
}

void AI_Entity::updateSpatialElement()
{
    if (m_ptr_world)
        m_ptr_world->m_entityGrid.move(this, getBox());
}
