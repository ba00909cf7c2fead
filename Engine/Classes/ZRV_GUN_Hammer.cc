/*
 * Turns accepted shots into strikes that land in the next update. fire files a zeroed record in
 * m_strikes; update first lets updateEffect look for records still open, then strikes for each of
 * them and marks it S_DONE. A marked record is dropped on the following update. The flash is timed
 * by m_d_since_shot, which fire resets and update advances.
 */
#include "ZRV_GUN_Hammer.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Gun.h"
#include "scene/nparticleshapenode.h"
#include <algorithm>
#include <cmath>

ZRV_GUN_Hammer::ZRV_GUN_Hammer(nSceneNode* model) : ZRV_GUN_Gun(model)
{
    if (model && !(model->GetHead() && model->GetHead()->IsA("nparticleshapenode")))
        n_error("ZRV_GUN_Hammer: The first child of the hammer model \"%s\" must be a particle node!\n",
                model->GetName());
}

float ZRV_GUN_Hammer::reach() const
{
    return getParams() ? getParams()->getValue1() : 10.0f;
}

float ZRV_GUN_Hammer::angle() const
{
    // Full opening of the cone in radians, so 0.785 allows about 0.39 to either side.
    return getParams() ? getParams()->getValue2() : 0.785f;
}

nParticleShapeNode* ZRV_GUN_Hammer::effectNode() const
{
    return getModel() ? static_cast<nParticleShapeNode*>(getModel()->GetHead()) : nullptr;
}

bool ZRV_GUN_Hammer::fire(ZRV_GO_GameObject* target)
{
    ZRV_GUN_Gun::fire(target);
    if (isCoolingDown())
        return false;
    uint8_t& record = m_strikes.add();
    if (getModel() && !m_effect.getModel())
        m_effect.setModel(getModel(), level() ? level()->getWind() : vector4(1.0f, 0.0f, 0.0f, 0.5f));
    record = 0;
    m_d_since_shot = 0.0;
    m_b_aiming = true;
    return true;
}

bool ZRV_GUN_Hammer::hasPendingStrike()
{
    for (int i = m_strikes.first(); i >= 0; i = m_strikes.next(i))
        if (!(m_strikes[i] & S_DONE))
            return true;
    return false;
}

// The effect flashes from the strike until the fire period has passed.
void ZRV_GUN_Hammer::updateEffect(double time, int frame_id)
{
    nParticleShapeNode* node = effectNode();
    if (hasPendingStrike()) {
        node->SetEffectActive(true);
        node->Reset();
        m_b_effect_on = true;
    }
    if (getParams() && getParams()->getPeriod() < m_d_since_shot) {
        node->SetEffectActive(false);
        m_b_effect_on = false;
    }
    if (m_b_effect_on)
        m_effect.render(m_m_aim, time, frame_id);
    m_b_aiming = m_strikes.getUsedCount() > 0 || m_b_effect_on;
}

bool ZRV_GUN_Hammer::isInCone(const vector3& offset) const
{
    vector3 forward = m_m_aim.x_component();
    forward.y = 0.0f;
    vector3 flat(offset.x, 0.0f, offset.z);
    if (forward.len() < 1e-6f)
        return false;
    // straight above or below the muzzle counts as in front
    if (flat.len() < 1e-6f)
        return true;
    forward.norm();
    flat.norm();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
    // a target dead ahead would be missed.
    const float off = std::fabs(std::acos(std::clamp(forward.dot(flat), -1.0f, 1.0f)));
    // off is measured to one side while the angle spans both: with 0.785, an offset of 0.39 gives
    // 0.78 and is inside, 0.40 gives 0.80 and is outside.
    return angle() >= 2.0f * off;
}

// Everything in the cone is struck, as often as the query lists it.
void ZRV_GUN_Hammer::strike()
{
    querySphere(reach());
    for (const ZRV_PHY_Server::Hit& hit : m_arr_hits) {
        ZRV_PHY_Agent* physics = static_cast<ZRV_PHY_Agent*>(hit.object->getPhysicalAgent());
        const bool body = physics && physics->hasBody();
        if (!hit.object->getRoleAgent() && !body)
            continue;
        const vector3 offset = hit.object->getPosition() - m_m_aim.pos_component();
        if (!isInCone(offset))
            continue;
        // Only foes take the hit, but friends in the cone are pushed as well.
        if (isFoe(hit.object))
            queueHit(hit.object);
        push(hit.object, offset);
    }
}

void ZRV_GUN_Hammer::update(double time, double frame_time, int frame_id)
{
    ZRV_GUN_Gun::update(time, frame_time, frame_id);
    // Must run before the loop below, which marks the strikes that updateEffect needs to see as
    // open.
    if (getModel())
        updateEffect(time, frame_id);
    for (int i = m_strikes.first(); i >= 0; i = m_strikes.next(i)) {
        if (m_strikes[i] & S_DONE) {
            m_strikes.remove(i);
            continue;
        }
        strike();
        m_strikes[i] |= S_DONE;
    }
    // Added last, so the first update after a shot still compares the period with 0.
    m_d_since_shot += frame_time;
}
