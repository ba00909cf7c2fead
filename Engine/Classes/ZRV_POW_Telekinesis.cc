/*
 * Each enabled update notes the hero's target as a candidate if it can be grabbed, and start()
 * grabs it. While the power key is held, move() sets the object's velocity so that physics carries
 * it to a point above the aim. grab() notes the contact flag and the owner that release() puts
 * back, so update() calls release() when the key is let go, the record stops or the power is
 * disabled. A held projectile belongs to the hero meanwhile and deals hits through checkCrash().
 */
#include "ZRV_POW_Telekinesis.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_VIS_Agent.h"
#include "rpgcore/RPG_Agent.h"
#include <algorithm>

static const float ACCELERATION = 200.0f;
static const float MAX_SPEED = 20.0f;
// Compared with squared lengths, so 0.01 stands for a distance of 0.1.
static const float SNAP_DISTANCE2 = 0.01f;
static const float MAX_SPIN = 1.57f;

ZRV_POW_Telekinesis::ZRV_POW_Telekinesis() : ZRV_POW_ZorvanPower(TELEKINESIS) {}

ZRV_POW_Telekinesis::~ZRV_POW_Telekinesis() = default;

// grab() uses the visual and the physical agent without checks, and move() needs a body to steer,
// so both rely on this test.
bool ZRV_POW_Telekinesis::isGrabbable(const ZRV_GO_GameObject* object)
{
    if (!object || !object->isVisual() || object->getType() == ZRV_GO_GameObject::ACTOR ||
        object->getType() == ZRV_GO_GameObject::HERO)
        return false;
    auto* physics = static_cast<const ZRV_PHY_Agent*>(object->getPhysicalAgent());
    return physics && physics->hasBody();
}

bool ZRV_POW_Telekinesis::init(ZRV_PRM_Creator* creator)
{
    if (!initCreators())
        return false;
    const std::vector<nString> parts = savedParts(creator);
    if (parts.size() > 2) {
        m_str_saved_name = parts[2].Get();
        setFlag(F_RESTORE, true);
    }
    return true;
}

// While the record runs each new press grabs again without a capsule.
void ZRV_POW_Telekinesis::start()
{
    if (!isRunning() && m_ref_candidate.isvalid())
        ZRV_POW_ZorvanPower::start();
    // Checked again because the call above may not have started the record. An object already held
    // is kept, not exchanged for the candidate.
    if (!isRunning() || !m_ref_candidate.isvalid() || m_ref_held.isvalid())
        return;
    m_ref_held = m_ref_candidate.get();
    grab();
    spawnEffect();
    playSound(getEffect(), nullptr);
}

void ZRV_POW_Telekinesis::saveState(nString& value) const
{
    ZRV_POW_ZorvanPower::saveState(value);
    if (isRunning() && m_ref_held.isvalid())
        value += nString(";") + m_ref_held->GetName();
}

ZRV_PHY_Agent* ZRV_POW_Telekinesis::heldPhysics() const
{
    return m_ref_held.isvalid() ? static_cast<ZRV_PHY_Agent*>(m_ref_held->getPhysicalAgent()) : nullptr;
}

void ZRV_POW_Telekinesis::grab()
{
    ZRV_PHY_Agent* physics = heldPhysics();
    // Noted so that release() does not clear the flag on an object that had it before the grab.
    m_b_contacts_before = physics->testFlags(ZRV_PHY_Agent::RECORD_CONTACTS);
    physics->setFlags(ZRV_PHY_Agent::RECORD_CONTACTS);
    const bbox3& box = static_cast<ZRV_VIS_Agent*>(m_ref_held->getVisualAgent())->updateBoundingBox();
    // Half the box height plus 0.5: a box 1.0 high gives 1.0, so with its origin in the middle its
    // underside hangs 0.5 above the hold point.
    m_v_hold_offset = vector3(0.0f, (box.vmax.y - box.vmin.y) * 0.5f + 0.5f, 0.0f);
    m_b_owned = false;
    auto* role = static_cast<ZRV_RPG_Agent*>(m_ref_held->getRoleAgent());
    auto* hero_role = static_cast<ZRV_RPG_Agent*>(getHero()->getRoleAgent());
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    // Only a projectile changes its owner. For other objects m_b_owned stays false, and
    // checkCrash() then deals no hits.
    if (server && role && hero_role && role->getAgent()->getType() == RPG_Agent::PROJECTILE) {
        m_ref_previous_owner = server->getOwnerObject(role);
        server->setOwner(hero_role, role);
        m_b_owned = true;
    }
}

// The object flies on with the velocity it has.
void ZRV_POW_Telekinesis::release()
{
    if (ZRV_PHY_Agent* physics = heldPhysics()) {
        // A body that fell asleep at the hold point would stay hanging in the air.
        physics->enableBody();
        if (!m_b_contacts_before)
            physics->clearFlags(ZRV_PHY_Agent::RECORD_CONTACTS);
    }
    auto* role = m_ref_held.isvalid() ? static_cast<ZRV_RPG_Agent*>(m_ref_held->getRoleAgent()) : nullptr;
    if (m_b_owned && role)
        ZRV_RPG_Server::getInstance()->setOwner(m_ref_previous_owner.get_unsafe(), role);
    m_b_owned = false;
    m_ref_previous_owner.invalidate();
    if (hasEffect())
        removeEffect();
    // Cleared this late because the lookups above go through it. If the object was destroyed while
    // held, they yield null and only the effect and the references are left to clear.
    m_ref_held.invalidate();
    m_ref_crash_victim.invalidate();
}

// Tried once, in the first update in which the record runs: an object
// that is gone by then is not waited for.
void ZRV_POW_Telekinesis::restoreHeld()
{
    setFlag(F_RESTORE, false);
    ZRV_Level* my_level = level();
    ZRV_GO_GameObject* object = my_level ? my_level->findGameObject(m_str_saved_name) : nullptr;
    // Tested again, since the object now found under the saved name must still meet what grab()
    // expects.
    if (!object || !isGrabbable(object))
        return;
    m_ref_held = object;
    grab();
    spawnEffect();
    playSound(getEffect(), nullptr);
}

void ZRV_POW_Telekinesis::update(float dt)
{
    if (!isEnabled()) {
        if (m_ref_held.isvalid() || hasEffect())
            release();
        return;
    }
    ZRV_GO_GameObject* target = getHero()->getTargetObject();
    if (isGrabbable(target))
        m_ref_candidate = target;
    else
        m_ref_candidate.invalidate();
    if (!isRunning()) {
        if (m_ref_held.isvalid() || hasEffect())
            release();
        return;
    }
    if (testFlag(F_RESTORE))
        restoreHeld();
    if (!m_ref_held.isvalid()) {
        // The held object was destroyed: its reference is invalid but the effect is still there.
        if (hasEffect())
            release();
        return;
    }
    if (getHero()->isPowerKeyHeld()) {
        // Goes before move(), which overwrites the velocity that gives the hit its value.
        checkCrash();
        move(dt);
    } else {
        release();
    }
}

// On the level's static geometry under the hero camera's aim, else where
// the object is.
vector3 ZRV_POW_Telekinesis::holdPoint(const vector3& position)
{
    ZRV_GO_Camera* camera = getHero()->getCamera();
    auto* cameraman = camera ? dynamic_cast<ZRV_AI_CameramanZorvan*>(camera->getCameraman()) : nullptr;
    ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance();
    ZRV_Level* my_level = level();
    if (cameraman && server && my_level && my_level->getPhysicalSpace()) {
        line3 ray;
        server->getMouseRay(cameraman->getAimPoint().x, cameraman->getAimPoint().y, ray);
        m_arr_hits.Reset();
        server->getLineCollisions(my_level->getPhysicalSpace(), ray, m_arr_hits, 0);
        float best = -1.0f;
        for (const ZRV_PHY_Server::Hit& hit : m_arr_hits) {
            auto* physics = hit.object ? static_cast<ZRV_PHY_Agent*>(hit.object->getPhysicalAgent()) : nullptr;
            // Things with a body are passed over. The held object is one of them, and hitting it
            // would make it its own target.
            if (physics && physics->hasBody())
                continue;
            // The hits are searched for the nearest one, as no order is assumed; -1 means none
            // yet.
            if (best < 0.0f || hit.distance < best)
                best = hit.distance;
        }
        if (best >= 0.0f && ray.len() > 0.0f) {
            vector3 direction = ray.m;
            direction.norm();
            return ray.b + direction * best;
        }
    }
    // move() adds the offset again, so the target equals the position, and steer() returns zero
    // velocity: the object hovers.
    return position - m_v_hold_offset;
}

// Accelerates at 200 m/s² up to 20 m/s and brakes within its braking distance.
vector3 ZRV_POW_Telekinesis::steer(const vector3& position, const vector3& velocity, const vector3& target, float dt)
{
    const vector3 to_target = target - position;
    // Close by, the velocity covers the rest in one step: 0.05 away with a dt of 0.02 gives 2.5.
    // Without a positive dt the velocity is kept, which avoids the division.
    if (to_target.lensquared() <= SNAP_DISTANCE2 || dt <= 0.0f)
        return dt > 0.0f ? to_target * (1.0f / dt) : velocity;
    // What would be left after a step at the present velocity. Pushing along this, not along
    // to_target, also works against sideways drift.
    const vector3 remaining = to_target - velocity * dt;
    const float d2 = to_target.lensquared();
    const float r2 = remaining.lensquared();
    const float speed = velocity.len();
    vector3 push = remaining;
    push.norm();
    vector3 result = velocity + push * (ACCELERATION * dt);
    // Moving away calls for acceleration, and so does coming closer while v²/(2a) is below the
    // distance. At 20 the braking distance is 400 / 400 = 1, so braking begins about 1 before the
    // target.
    const bool accelerate = r2 > d2 || (r2 < d2 && speed * speed / (2.0f * ACCELERATION) < std::sqrt(d2));
    if (accelerate) {
        if (result.len() > MAX_SPEED) {
            result.norm();
            result *= MAX_SPEED;
        }
        return result;
    }
    // At a speed of 10 and a dt of 0.02 this leaves 6. The direction still comes from the pushed
    // velocity, so the path bends towards the target while slowing; a speed that would drop below
    // zero becomes a stop, not a reversal.
    const float braked = speed - ACCELERATION * dt;
    if (braked < 0.0000001f || result.len() <= 0.0f)
        return vector3(0.0f, 0.0f, 0.0f);
    result.norm();
    return result * braked;
}

void ZRV_POW_Telekinesis::move(float dt)
{
    ZRV_PHY_Agent* physics = heldPhysics();
    if (!physics || !physics->hasBody())
        return;
    const vector3 position = m_ref_held->getPosition();
    const vector3 target = holdPoint(position) + m_v_hold_offset;
    physics->setLinearVelocity(steer(position, physics->getLinearVelocity(), target, dt));
    vector3 spin = physics->getAngularVelocity();
    // Each axis is limited by itself, so collisions cannot set the held object spinning fast.
    spin.x = std::clamp(spin.x, -MAX_SPIN, MAX_SPIN);
    spin.y = std::clamp(spin.y, -MAX_SPIN, MAX_SPIN);
    spin.z = std::clamp(spin.z, -MAX_SPIN, MAX_SPIN);
    physics->setAngularVelocity(spin);
    // A sleeping body would not be moved by its new velocity.
    physics->enableBody();
}

// One hit per object touched, valued by the held projectile's speed.
void ZRV_POW_Telekinesis::checkCrash()
{
    ZRV_PHY_Agent* physics = heldPhysics();
    if (!physics || !m_b_owned || !physics->testFlags(ZRV_PHY_Agent::COLLIDED)) {
        // Once contact ends the victim is forgotten, so touching the same object again counts as a
        // new hit.
        m_ref_crash_victim.invalidate();
        return;
    }
    const nArray<nRef<ZRV_PHY_Agent>>& contacts = physics->getContacts();
    // While the last victim is still among the contacts no hit is dealt, or a lasting touch would
    // hurt it in each update.
    for (const nRef<ZRV_PHY_Agent>& contact : contacts)
        if (contact.isvalid() && m_ref_crash_victim.isvalid() && contact->getGameObject() == m_ref_crash_victim.get())
            return;
    m_ref_crash_victim.invalidate();
    auto* own_role = static_cast<ZRV_RPG_Agent*>(m_ref_held->getRoleAgent());
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    if (!own_role || !server)
        return;
    for (const nRef<ZRV_PHY_Agent>& contact : contacts) {
        ZRV_GO_GameObject* object = contact.isvalid() ? contact->getGameObject() : nullptr;
        auto* role = object ? static_cast<ZRV_RPG_Agent*>(object->getRoleAgent()) : nullptr;
        // Friends and objects without a role are passed over; the first other contact takes the
        // hit and ends the search.
        if (!role || server->areFriends(own_role, role))
            continue;
        server->addHit(own_role, role, physics->getLinearVelocity().len());
        m_ref_crash_victim = object;
        playSound(m_ref_held.get(), "crash");
        return;
    }
}
