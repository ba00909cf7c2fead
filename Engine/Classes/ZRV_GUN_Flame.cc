/*
 * Burns foes in a capsule along the aim and drives the particle nodes of the gun's model. Two
 * signals steer it: bursts, which fire adds only when the cooldown allows, lead to hits, while
 * m_b_fired_last_frame, which refused fires also raise, keeps the emitters going between bursts.
 * update has to call the base first because that refreshes the flag, then it handles the effects
 * and burns once for each new burst.
 */
#include "ZRV_GUN_Flame.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Gun.h"
#include "scene/nparticleshapenode.h"
#include <algorithm>

static bool isParticleNode(nRoot* node)
{
    return node->IsA("nparticleshapenode");
}

ZRV_GUN_Flame::ZRV_GUN_Flame(nSceneNode* model) : ZRV_GUN_Gun(model)
{
    // The loop below dereferences the model and updateEffects casts its children untested, so both
    // rely on n_error not returning.
    if (!model || !model->GetHead())
        n_error("ZRV_GUN_Flame: A flame gun needs a model of particle nodes!\n");
    for (nRoot* child = model->GetHead(); child; child = child->GetSucc())
        if (!isParticleNode(child))
            n_error("ZRV_GUN_Flame: The flame model \"%s\" holds \"%s\", which is no particle node!\n",
                    model->GetName(), child->GetName());
}

float ZRV_GUN_Flame::radius() const
{
    return getParams() ? getParams()->getValue1() : 0.5f;
}

float ZRV_GUN_Flame::length() const
{
    return getParams() ? getParams()->getValue2() : 3.0f;
}

float ZRV_GUN_Flame::getMaxRange() const
{
    // Length 3 with radius 0.5 gives 3; with radius 2 the capsule's width wins and the range is 4.
    return std::max(0.0f, std::max(length(), 2.0f * radius()));
}

bool ZRV_GUN_Flame::fire(ZRV_GO_GameObject* target)
{
    ZRV_GUN_Gun::fire(target);
    if (isCoolingDown())
        return false;
    Burst& burst = m_bursts.add();
    if (!m_effect.getModel())
        m_effect.setModel(getModel(), level() ? level()->getWind() : vector4(1.0f, 0.0f, 0.0f, 0.5f));
    burst.done = false;
    m_d_since_shot = 0.0;
    m_b_aiming = true;
    return true;
}

// Looping emitters burn while the trigger is held; the others restart
// once their particles have died out, or at once when they follow the node.
void ZRV_GUN_Flame::updateEffects(double time, int frame_id)
{
    const bool fired = m_b_fired_last_frame;
    for (nRoot* child = getModel()->GetHead(); child; child = child->GetSucc()) {
        nParticleShapeNode* node = static_cast<nParticleShapeNode*>(child);
        // A looping emitter that follows the node is switched on while firing, but without fire it
        // drops to the branch below and is reset in each update.
        if (node->IsLooping() && !(node->IsFollowingNode() && !fired))
            node->SetEffectActive(fired);
        else if (node->IsFollowingNode() || (!fired && !node->HasLivingParticles()))
            node->Reset();
    }
    m_effect.render(m_m_aim, time, frame_id);
}

// The capsule's axis runs along the aim from the muzzle to its length.
void ZRV_GUN_Flame::burn()
{
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    m_arr_hits.Reset();
    if (!physics || !physicalSpace())
        return;
    matrix44 pose;
    // The quarter turn brings the capsule's z axis onto the gun's x axis. The shift has to come
    // after it, along the gun's own x: with length 3 the centre lies at 1.5. The aim is multiplied
    // last and carries both into the world.
    pose.rotate_y(1.5707964f);
    pose.translate(vector3(length() * 0.5f, 0.0f, 0.0f));
    pose *= m_m_aim;
    physics->getCapsuleCollisions(physicalSpace(), pose, radius(), length(), m_arr_hits);
    for (const ZRV_PHY_Server::Hit& hit : m_arr_hits)
        if (isFoe(hit.object))
            queueHit(hit.object);
}

void ZRV_GUN_Flame::update(double time, double frame_time, int frame_id)
{
    ZRV_GUN_Gun::update(time, frame_time, frame_id);
    updateEffects(time, frame_id);
    for (int i = m_bursts.first(); i >= 0; i = m_bursts.next(i)) {
        if (m_bursts[i].done) {
            m_bursts.remove(i);
            continue;
        }
        burn();
        m_bursts[i].done = true;
    }
    endUpdate(frame_time);
}

// Once the flame has burned it keeps aiming, so its effects keep going.
void ZRV_GUN_Flame::endUpdate(double frame_time)
{
    if (m_bursts.getUsedCount() > 0 || m_b_fired_last_frame)
        m_b_aiming = true;
    m_d_since_shot += frame_time;
}
