// What the hero finds around it on timers: the role-playing agents within
// 60 m, the pick-ups it walks over, the loose things it marks, the
// triggers it switches on, the plants it runs, and the enemy its guns aim at.
#include "ZRV_GO_Hero.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Trigger.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SCR_Agent.h"
#include "ailib/AI_Agent.h"
#include "rpgcore/RPG_UsePoint.h"
#include "rpgcore/RPG_World.h"
#include "scene/nscenenode.h"
#include <algorithm>
#include <cmath>

namespace {

const float SCAN_RADIUS = 60.0f;
const float COLLECT_RADIUS = 2.0f;
const float MARKER_RADIUS = 8.0f;
const float PLANT_RADIUS = 30.0f;
const double SCAN_PERIOD = 0.2;
const double TRIGGER_PERIOD = 1.0;
const float TARGET_RADIUS = 50.0f;
const float TARGET_CONE = 1.57f;

// Height is ignored and the edge counts as inside: offsets of 3 and 4 give 25, which is within a
// radius of 5. Comparing squares saves the root.
bool withinHorizontal(const vector3& a, const vector3& b, float radius)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz <= radius * radius;
}

ZRV_GO_GameObject* gameObjectOf(RPG_Agent* agent)
{
    ZRV_RPG_Agent* own = ZRV_RPG_Agent::of(agent);
    return own ? own->getGameObject() : nullptr;
}

// Command 0 of the object's script agent, when it has one.
bool runFirstCommand(ZRV_GO_GameObject* object)
{
    auto* script = static_cast<ZRV_SCR_Agent*>(object->getScriptAgent());
    if (!script || script->getCommandsNumber() < 1)
        return false;
    script->runCommand(0);
    return true;
}

// A vector too short to normalise is returned as it is, so callers may get a direction of nearly
// zero length.
vector3 flatDirection(vector3 v)
{
    v.y = 0.0f;
    if (v.len() > 1e-7f)
        v.norm();
    return v;
}

}  // namespace

bool ZRV_GO_Hero::isNearby(const RPG_Agent* agent, float radius) const
{
    return withinHorizontal(agent->getPosition(), getPosition(), radius);
}

void ZRV_GO_Hero::updateTimers(float dt)
{
    m_d_scan_timer += dt;
    m_d_pickup_timer += dt;
    m_d_trigger_timer += dt;
    // This timer only counts here; getTarget tests and resets it.
    m_d_target_timer += dt;
    renderPickupMarkers();
    runPlants();
    if (m_d_scan_timer < SCAN_PERIOD)
        return;
    scanNeighbours();
    if (m_d_pickup_timer >= SCAN_PERIOD)
        checkPickups();
    if (m_d_trigger_timer >= TRIGGER_PERIOD)
        checkTriggers();
}

void ZRV_GO_Hero::scanNeighbours()
{
    // Emptying comes before the early return, so a hero without a role record has no neighbours
    // instead of old ones.
    m_arr_neighbours.Reset();
    m_d_scan_timer = 0.0;
    auto* own = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    if (!own || !own->getAgent())
        return;
    RPG_Agent* rpg = own->getAgent();
    own->getSpace()->getWorld()->collectAgents(rpg->getPosition(), SCAN_RADIUS, m_arr_neighbours, rpg);
}

// Items nobody holds and power-ups the hero can use are collected by
// walking over them; loose guns, items and power-ups nearby are marked.
void ZRV_GO_Hero::checkPickups()
{
    // The old markers go first, which also releases their render contexts. An object that was
    // taken or left behind since then loses its marker here.
    m_arr_markers.clear();
    m_d_pickup_timer = 0.0;
    auto* own = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    ZRV_Level* my_level = level();
    if (!own || !server || !my_level)
        return;
    for (RPG_Agent* agent : m_arr_neighbours) {
        ZRV_GO_GameObject* object = gameObjectOf(agent);
        ZRV_RPG_Agent* role = ZRV_RPG_Agent::of(agent);
        if (!object || !role)
            continue;
        // Collecting comes first and skips the rest, so an object handed to addZombie gets no
        // marker. The lock matters only for marking, further down.
        if (!agent->getOwner() && server->canPickObject(role) && isNearby(agent, COLLECT_RADIUS)) {
            server->pickObject(own, role);
            my_level->addZombie(object);
            continue;
        }
        const int type = agent->getType();
        const bool loose = type == RPG_Agent::GUN || type == RPG_Agent::ITEM || type == RPG_Agent::POWERUP;
        if (loose && !agent->getOwner() && !object->isLocked() && isNearby(agent, MARKER_RADIUS))
            addPickupMarker(object);
    }
}

void ZRV_GO_Hero::addPickupMarker(ZRV_GO_GameObject* object)
{
    nRoot* model = getActorParams()->getModel();
    if (!model || !model->IsA("nscenenode"))
        return;
    // The render context inside a marker can be neither copied nor moved, so the array holds
    // pointers and the markers stay in place when it grows.
    auto marker = std::make_unique<PickupMarker>();
    marker->object = object;
    marker->model.setModel(static_cast<nSceneNode*>(model), level()->getWind());
    m_arr_markers.push_back(std::move(marker));
}

void ZRV_GO_Hero::renderPickupMarkers()
{
    for (const std::unique_ptr<PickupMarker>& marker : m_arr_markers) {
        // An object can vanish between two checks; its marker is then skipped until the next check
        // drops it.
        if (!marker->object.isvalid())
            continue;
        matrix44 at;
        // Only the position is taken over, so the marker does not turn with its object.
        at.set_translation(marker->object->getPosition());
        marker->model.render(at, m_d_time, m_i_frame);
    }
}

void ZRV_GO_Hero::runPlants()
{
    for (const nRef<ZRV_GO_GameObject>& plant : m_arr_plants)
        if (plant.isvalid())
            runFirstCommand(plant.get());
}

// Every trigger within the scan stays switched on; one that left it is
// switched off at the next check.
void ZRV_GO_Hero::checkTriggers()
{
    // Everything is switched off before the neighbours are gone through, so a trigger that is
    // still near gets deactivate() and then activate() within this one call.
    for (const nRef<ZRV_GO_Trigger>& trigger : m_arr_active_triggers)
        if (trigger.isvalid())
            trigger->deactivate();
    m_arr_active_triggers.Reset();
    m_arr_plants.Reset();
    m_d_trigger_timer = 0.0;
    for (RPG_Agent* agent : m_arr_neighbours) {
        if (agent->getType() != RPG_Agent::USEPOINT)
            continue;
        ZRV_GO_GameObject* object = gameObjectOf(agent);
        if (!object)
            continue;
        switch (static_cast<RPG_UsePoint*>(agent)->getKind()) {
            case RPG_UsePoint::KIND_TRIGGER: {
                n_assert2(object->getType() == TRIGGER, "ptr_go_trigger->getType()==TRIGGER");
                auto* trigger = static_cast<ZRV_GO_Trigger*>(object);
                trigger->activate();
                m_arr_active_triggers.Append(nRef<ZRV_GO_Trigger>(trigger));
                break;
            }
            case RPG_UsePoint::KIND_PLANT:
                // The command already runs here once. Plants whose object has no command are left
                // out, and the others run again each frame until the next check rebuilds the list.
                if (isNearby(agent, PLANT_RADIUS) && runFirstCommand(object))
                    m_arr_plants.Append(nRef<ZRV_GO_GameObject>(object));
                break;
            default: break;
        }
    }
}

// Locking guns get the living enemy nearest to the aim direction, within
// 50 m, a quarter turn and a free way; the search runs at most every 0.2 s.
ZRV_GO_GameObject* ZRV_GO_Hero::getTarget(ZRV_GUN_Gun* gun)
{
    // A gun that does not lock, no gun, or a call before the period is over gets the stored
    // target, which may be null. A negative timer also lets the search run.
    if (!gun || !gun->isTargetLocking() || !(m_d_target_timer >= SCAN_PERIOD || m_d_target_timer < 0.0))
        return m_ref_auto_target.get_unsafe();
    m_d_target_timer = 0.0;
    // The old target is dropped before the tests that can return early, so a failed search does
    // not leave it behind.
    m_ref_auto_target.invalidate();
    auto* own = static_cast<ZRV_AI_Agent*>(getAIAgent());
    AI_Agent* agent = own ? own->getAIAgent() : nullptr;
    ZRV_Level* my_level = level();
    ZRV_AI_Space* space = my_level ? my_level->getAISpace() : nullptr;
    if (!agent || !space)
        return nullptr;
    const vector3 aim = flatDirection(m_v_aim_point - getPosition());
    float best = 3.1415927f;
    for (AI_Entity* entity : agent->getEnemies(TARGET_RADIUS)) {
        ZRV_GO_GameObject* enemy = ZRV_AI_Agent::gameObjectOf(entity);
        // An entity without a game object gets type 0, which must match neither ACTOR nor HERO,
        // since the cast after it would use a null pointer.
        const int type = enemy ? enemy->getType() : 0;
        if ((type != ACTOR && type != HERO) || !static_cast<ZRV_GO_Actor*>(enemy)->isAlive())
            continue;
        if (!withinHorizontal(enemy->getPosition(), getPosition(), TARGET_RADIUS))
            continue;
        // The way is tested between the positions of the AI entities, while distance and angle use
        // those of the game objects.
        if (!space->getWorld().getNavigationMesh().isAccessible(own->getEntity()->getPosition(), entity->getPosition()))
            continue;
        const vector3 to_enemy = flatDirection(enemy->getPosition() - getPosition());
        // If the hero stands on the aim point or the enemy is straight above, the dot product is
        // about 0 and the angle about 1.5708. That is just over TARGET_CONE, so no enemy is
        // chosen. The clamp keeps rounding from giving acos a value outside its range.
        const float angle = std::acos(std::clamp(dot(to_enemy, aim), -1.0f, 1.0f));
        if (angle <= TARGET_CONE && angle < best) {
            best = angle;
            m_ref_auto_target = enemy;
        }
    }
    return m_ref_auto_target.get_unsafe();
}
