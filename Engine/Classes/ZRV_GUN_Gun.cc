/*
 * Supplies what the gun behaviours share: trigger state, cooldown, aim help and the effects on
 * struck objects. fire raises m_b_firing_this_frame and update moves it to m_b_fired_last_frame,
 * so derived classes call both base methods. The queries refill m_arr_hits, and isFoe, queueHit
 * and push then act on what was found, sending hits to ZRV_RPG_Server and forces to the object's
 * physical agent.
 */
#include "ZRV_GUN_Gun.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "scene/nscenenode.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float FULL_TURN = 6.2831855f;

// Heading in the horizontal plane; false for a vertical vector.
bool heading(const vector3& v, float& out)
{
    vector3 flat(v.x, 0.0f, v.z);
    if (flat.len() < 1e-6f)
        return false;
    flat.norm();
    // acos covers only 0 to half a turn, so a positive z takes the other half: (0, 0, -1) gives
    // about 1.57 and (0, 0, 1) about 4.71. The clamp keeps rounding errors from leaving the domain
    // of acos.
    out = std::acos(std::clamp(flat.x, -1.0f, 1.0f));
    if (flat.z > 0.0f)
        out = FULL_TURN - out;
    return true;
}

ZRV_RPG_Agent* roleOf(ZRV_GO_GameObject* object)
{
    return static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
}

}  // namespace

ZRV_GUN_Gun::ZRV_GUN_Gun(nSceneNode* model)
{
    m_ref_model = model;
}

ZRV_GUN_Gun::~ZRV_GUN_Gun()
{
    if (nSceneNode* root = m_model_context.GetRootNode())
        root->RenderContextDestroyed(&m_model_context);
}

void ZRV_GUN_Gun::update(double, double, int)
{
    // The copy has to come before the reset. A fire between two updates shows up in the second and
    // is gone in the third unless repeated.
    m_b_fired_last_frame = m_b_firing_this_frame;
    m_b_firing_this_frame = false;
}

bool ZRV_GUN_Gun::fire(ZRV_GO_GameObject*)
{
    m_b_firing_this_frame = true;
    return false;
}

ZRV_PRM_Gun* ZRV_GUN_Gun::getParams() const
{
    // get_unsafe gives null for a reference that is not set, so callers have to expect it here and
    // in the getters below.
    return m_ref_params.get_unsafe();
}

ZRV_RPG_Agent* ZRV_GUN_Gun::getRoleAgent() const
{
    return m_ref_role_agent.get_unsafe();
}

ZRV_Level* ZRV_GUN_Gun::level() const
{
    return m_ref_level.get_unsafe();
}

ZRV_PHY_Space* ZRV_GUN_Gun::physicalSpace() const
{
    return m_ref_space.get_unsafe();
}

nSceneNode* ZRV_GUN_Gun::getModel() const
{
    return m_ref_model.get_unsafe();
}

bool ZRV_GUN_Gun::isTargetLocking() const
{
    return getParams() && getParams()->isLocked();
}

bool ZRV_GUN_Gun::isTargetAiming() const
{
    return getParams() && getParams()->isLookAt();
}

void ZRV_GUN_Gun::setParams(ZRV_PRM_Gun* params)
{
    m_ref_params = params;
}

void ZRV_GUN_Gun::setLevel(ZRV_Level* level)
{
    m_ref_level = level;
}

void ZRV_GUN_Gun::setPhysicalSpace(ZRV_PHY_Space* space)
{
    m_ref_space = space;
}

void ZRV_GUN_Gun::setRoleAgent(ZRV_RPG_Agent* agent)
{
    m_ref_role_agent = agent;
}

bool ZRV_GUN_Gun::isCoolingDown() const
{
    // With a period of 0.5 a shot is refused at 0.4 and accepted at 0.5. Without a gun block there
    // is no wait.
    return getParams() && getParams()->getPeriod() > m_d_since_shot;
}

vector3 ZRV_GUN_Gun::aimDirection(const matrix44& aim, ZRV_GO_GameObject* target) const
{
    if (isTargetAiming() && target) {
        const vector3 to_target = target->getPosition() - aim.pos_component();
        float target_heading, aim_heading;
        if (heading(to_target, target_heading) && heading(aim.x_component(), aim_heading)) {
            const float half = getParams()->getAimAngle() * 0.5f;
            const float off = std::fabs(target_heading - aim_heading);
            // The second test covers headings on either side of the full turn: 0.1 and 6.2 differ
            // by 6.1, yet lie only about 0.18 apart, and with half at 0.25 the limit is about
            // 6.03. Height plays no part in the test, though the returned direction includes it.
            if (off <= half || off >= FULL_TURN - half)
                return to_target.normalized();
        }
    }
    return aim.x_component();
}

bool ZRV_GUN_Gun::isFoe(ZRV_GO_GameObject* object) const
{
    ZRV_RPG_Agent* own = getRoleAgent();
    ZRV_RPG_Agent* other = roleOf(object);
    return own && other && !ZRV_RPG_Server::getInstance()->areFriends(own, other);
}

// Both role agents have to exist; the callers test this first, through isFoe or directly.
void ZRV_GUN_Gun::queueHit(ZRV_GO_GameObject* object) const
{
    ZRV_RPG_Server::getInstance()->addHit(getRoleAgent(), roleOf(object));
}

void ZRV_GUN_Gun::push(ZRV_GO_GameObject* object, vector3 direction) const
{
    ZRV_PHY_Agent* agent = static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
    if (!agent || !agent->hasBody())
        return;
    direction.norm();
    // Without a gun block the force is zero, but the body is still enabled.
    agent->addForce(direction * (getParams() ? getParams()->getImpulse() : 0.0f));
    agent->enableBody();
}

void ZRV_GUN_Gun::querySphere(float radius)
{
    // The list is emptied even when there is no physics to ask, so old hits cannot be taken for
    // new ones.
    m_arr_hits.Reset();
    if (ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance(); physics && physicalSpace())
        physics->getSphereCollisions(physicalSpace(), m_m_aim.pos_component(), radius, m_arr_hits);
}

// Friends let the shot through; objects without role (walls) stop it.
ZRV_GO_GameObject* ZRV_GUN_Gun::shootRay(const matrix44& aim, float length, ZRV_GO_GameObject* target)
{
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    if (!physics || !physicalSpace())
        return nullptr;
    const vector3 from = aim.pos_component();
    m_arr_hits.Reset();
    physics->getLineCollisions(physicalSpace(), line3(from, from + aimDirection(aim, target) * length), m_arr_hits,
                               ZRV_PHY_Server::INCLUDE_TRANSPARENT);
    ZRV_GO_GameObject* taken = nullptr;
    float best = 35000.0f;
    for (const ZRV_PHY_Server::Hit& hit : m_arr_hits) {
        if (hit.distance >= best)
            continue;
        // With a friend at 2, a wall at 5 and a foe at 8, the friend is skipped, the wall is taken
        // and the foe stays unhurt. A gun without a role agent skips nobody.
        if (roleOf(hit.object) && getRoleAgent() && !isFoe(hit.object))
            continue;
        taken = hit.object;
        best = hit.distance;
    }
    if (!taken)
        return nullptr;
    // Only a foe gets a hit queued, but whatever stopped the ray is pushed.
    if (isFoe(taken))
        queueHit(taken);
    push(taken, taken->getPosition() - from);
    return taken;
}
