/*
 * Keeps a level's entities in a list and a ground grid, and runs the active agents among them. An
 * entity enters through addEntity() and leaves through removeEntity() or the destructor, which
 * both undo the grid entry and the back pointer. Each update() first switches agents off and on
 * around the pivot, then runs the active array in order. Nothing runs until the navigation mesh is
 * built.
 */
#include "ailib/AI_World.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "kernel/nlog.h"

// Cells of 4 m: an agent's neighbour scans of a few metres look at one to four of them.
AI_World::AI_World() : m_entityGrid(4.0f) {}

AI_World::~AI_World()
{
    while (nNode* node = m_entities.RemHead()) {
        auto* entity = static_cast<AI_Entity*>(node->GetPtr());
        if (entity->getKind() == AI_Entity::AGENT)
            static_cast<AI_Agent*>(entity)->clearPathSearch();
        m_entityGrid.remove(entity);
        entity->m_ptr_world = nullptr;
        entity->setActive(false);
    }
}

bool AI_World::addEntity(AI_Entity* entity)
{
    n_assert(entity->m_ptr_world == nullptr);
    m_entities.AddTail(&entity->m_worldNode);
    entity->m_ptr_world = this;
    m_entityGrid.add(entity, entity->getBox());
    ++m_i_changeCounter;
    return true;
}

void AI_World::removeEntity(AI_Entity* entity)
{
    if (entity->m_ptr_world == this)
        m_entityGrid.remove(entity);
    ++m_i_changeCounter;
    entity->m_worldNode.Remove();
    entity->m_ptr_world = nullptr;
    if (m_ref_pivot.get() == entity)
        m_ref_pivot.invalidate();
    entity->setActive(false);
    if (entity->getKind() == AI_Entity::AGENT) {
        // The world pointer is already null here, so the array entry is looked up and erased
        // directly; an agent that is not listed is left alone.
        const int at = m_arr_activeAgents.FindIndex(static_cast<AI_Agent*>(entity));
        if (at >= 0)
            m_arr_activeAgents.Erase(at);
    }
}

void AI_World::setPivot(AI_Agent* agent)
{
    // A null agent or one from elsewhere leaves the previous pivot in place.
    if (!agent || agent->getWorld() != this) {
        n_warningbox("AI Message", "Agent must be added into the world before he is set as a pivot.");
        return;
    }
    m_ref_pivot.set(agent);
    agent->setActive(true);
}

AI_Agent* AI_World::getPivot() const { return m_ref_pivot.getAs<AI_Agent>(); }
void AI_World::setHero(AI_Entity* entity) { m_ref_hero.set(entity); }
AI_Entity* AI_World::getHero() const { return m_ref_hero.getAs<AI_Entity>(); }

void AI_World::activate(AI_Agent* agent)
{
    // Listing an agent once keeps update() from running it twice in a frame.
    if (!m_arr_activeAgents.Contains(agent))
        m_arr_activeAgents.Append(agent);
}

void AI_World::deactivate(AI_Agent* agent)
{
    const int at = m_arr_activeAgents.FindIndex(agent);
    if (at >= 0)
        m_arr_activeAgents.Erase(at);
}

void AI_World::update(double frameTime)
{
    if (!m_navigationMesh.isBuilt())
        return;
    if (m_ref_pivot.isValid()) {
        if (m_b_autoDisable)
            autoDisable();
        if (m_b_autoEnable)
            autoEnable(frameTime);
    }
    // Size() is read again on each pass, so an agent appended during the loop is still updated in
    // this frame.
    for (int i = 0; i < m_arr_activeAgents.Size(); ++i)
        m_arr_activeAgents[i]->update(frameTime);
}

void AI_World::autoDisable()
{
    const vector3& centre = getPivot()->getPosition();
    const float limitSq = m_f_autoDisableDistance * m_f_autoDisableDistance;
    m_arr_scratch.Reset();
    // Collected first, because deactivate() erases from the array walked here. At the default 20 m
    // the limit is 400, so an agent 25 m away (625) goes.
    for (AI_Agent* agent : m_arr_activeAgents)
        if (AI_Geometry::distanceSqXZ(agent->getPosition(), centre) > limitSq)
            m_arr_scratch.Append(agent);
    for (AI_Agent* agent : m_arr_scratch) {
        agent->resetDecisions();
        agent->setActive(false);
    }
}

void AI_World::autoEnable(double frameTime)
{
    m_d_autoEnableTimer += frameTime;
    // The timer starts at 0.2, so the first call scans at once. After that, frames of 0.016 s give
    // a scan every 13th call (0.208 s).
    if (m_d_autoEnableTimer < 0.2)
        return;
    m_d_autoEnableTimer = 0.0;
    for (AI_Entity* neighbour : getPivot()->getNeighbourAgents(m_f_autoEnableDistance))
        if (!neighbour->isActive())
            neighbour->setActive(true);
}

void AI_World::collectAgents(const vector3& centre, float radius, nArray<AI_Entity*>& out, const AI_Entity* skip)
{
    out.Reset();
    m_entityGrid.collect(centre, radius, out, skip);
}
