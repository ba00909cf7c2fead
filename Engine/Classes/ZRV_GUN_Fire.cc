/*
 * Turns accepted shots into projectiles or instant ray hits. fire records a Shot in m_shots and
 * starts the flash; the next update draws the flash and hands each new shot to shoot, which either
 * spawns and launches projectiles or calls the base's shootRay. The creator in the gun block
 * decides between the two, and the reported ranges depend on it as well. The aim matrix is read
 * when the shot is carried out, not when it is fired, so the aim that counts is the one set by
 * then.
 */
#include "ZRV_GUN_Fire.h"
#include "ZRV_GO_Projectile.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_PRM_Projectile.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_VIS_Server.h"
#include "kernel/nvariableserver.h"
#include "ode/nopendebody.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include <algorithm>

ZRV_GUN_Fire::ZRV_GUN_Fire(nSceneNode* flash) : ZRV_GUN_Gun(flash) {}

// Without a creator the result is -1. A creator whose prototype has no projectile block counts as
// generic, so the range methods still treat it as a thrown projectile.
int ZRV_GUN_Fire::getProjectileType() const
{
    ZRV_PRM_Creator* creator = getParams() ? getParams()->getCreator() : nullptr;
    if (!creator)
        return -1;
    ZRV_PRM_Parameters* block = creator->getProjectileParams();
    return block ? static_cast<ZRV_PRM_Projectile*>(block)->getType() : ZRV_PRM_Projectile::K_GENERIC;
}

// Rockets fly straight; other projectiles fall, so the hand decides their range.
float ZRV_GUN_Fire::getMinRange() const
{
    const int type = getProjectileType();
    return type >= 0 && type != ZRV_PRM_Projectile::K_ROCKET ? -1.0f : 0.0f;
}

float ZRV_GUN_Fire::getMaxRange() const
{
    const int type = getProjectileType();
    // Instant hits report the same length that shoot gives its ray, so the two have to change
    // together.
    if (type < 0)
        return ZRV_Game::getInstance() ? ZRV_Game::getInstance()->getDefaultGunRange() : 100.0f;
    return type == ZRV_PRM_Projectile::K_ROCKET ? 35000.0f : -1.0f;
}

// The flash faces the camera.
void ZRV_GUN_Fire::setAimMatrix(const matrix44& aim)
{
    ZRV_VIS_Server* visual = ZRV_VIS_Server::getInstance();
    if (getModel() && visual)
        visual->getBillboardMatrix(m_m_aim, aim);
    else
        m_m_aim = aim;
}

bool ZRV_GUN_Fire::fire(ZRV_GO_GameObject* target)
{
    // The base call comes before the cooldown test, so the trigger counts as pulled even when the
    // shot is refused.
    ZRV_GUN_Gun::fire(target);
    if (isCoolingDown())
        return false;
    Shot& shot = m_shots.add();
    if (getModel())
        showFlash();
    shot.target = target;
    shot.done = false;
    m_b_aiming = true;
    m_d_since_shot = 0.0;
    return true;
}

// Texture frames run 1 .. frames - 1; frame 0 is never shown.
void ZRV_GUN_Fire::showFlash()
{
    // The context is set up only while it has no root node; otherwise a new shot reuses it and
    // just restarts the timer.
    if (!m_model_context.GetRootNode()) {
        m_model_context.SetRootNode(getModel());
        getModel()->RenderContextCreated(&m_model_context);
    }
    m_d_flash_timer = 0.0;
    const int frames = getParams() ? getParams()->getFrames() : 1;
    if (frames <= 1)
        return;
    // With 4 frames successive shots show 1, 2, 3, 1; with 2 frames the number stays at 1.
    if (++m_i_flash_frame >= frames)
        m_i_flash_frame = 1;
    const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandleByName("texindex");
    if (nVariable* var = m_model_context.GetVariable(handle))
        var->SetInt(m_i_flash_frame);
    else
        m_model_context.AddVariable(nVariable(handle, m_i_flash_frame));
}

void ZRV_GUN_Fire::updateFlash(double frame_time)
{
    nSceneNode* root = m_model_context.GetRootNode();
    if (!root)
        return;
    // showFlash set the timer to 0, so with frames of 0.06 seconds the flash is attached at 0,
    // 0.06 and 0.12 and no longer at 0.18.
    if (m_d_flash_timer < FLASH_TIME) {
        m_model_context.SetTransform(m_m_aim);
        if (nSceneServer* scene = nSceneServer::Instance())
            scene->Attach(&m_model_context);
        m_d_flash_timer += frame_time;
    } else {
        root->RenderContextDestroyed(&m_model_context);
    }
}

// A shot is carried out in the update after its fire and removed in the next.
void ZRV_GUN_Fire::update(double time, double frame_time, int frame_id)
{
    ZRV_GUN_Gun::update(time, frame_time, frame_id);
    updateFlash(frame_time);
    for (int i = m_shots.first(); i >= 0; i = m_shots.next(i)) {
        Shot& shot = m_shots[i];
        // A finished shot stays in the array until the following update, which keeps m_b_aiming
        // set for that long. The loop then goes on from the slot it has just removed, so next has
        // to work from a freed index.
        if (shot.done) {
            m_shots.remove(i);
            continue;
        }
        shoot(shot);
        shot.done = true;
    }
    m_b_aiming = m_shots.getUsedCount() > 0 || m_model_context.GetRootNode();
    m_d_since_shot += frame_time;
}

void ZRV_GUN_Fire::shoot(Shot& shot)
{
    ZRV_PRM_Gun* params = getParams();
    // With a transparent gun block the shot still counts for flash and cooldown but reaches
    // nothing.
    if (params && params->isTransparent())
        return;
    if (params && params->getCreator()) {
        spawnProjectile(shot.target.get_unsafe());
        return;
    }
    const float range = ZRV_Game::getInstance() ? ZRV_Game::getInstance()->getDefaultGunRange() : 100.0f;
    shootRay(m_m_aim, range, shot.target.get_unsafe());
}

// Needs a gun block with a creator, which shoot has checked before calling; other callers have to
// make sure of it themselves. Without a level nothing is created.
void ZRV_GUN_Fire::spawnProjectile(ZRV_GO_GameObject* target)
{
    ZRV_Level* my_level = level();
    ZRV_PRM_Creator* creator = getParams()->getCreator();
    if (!my_level)
        return;
    creator->SetName(my_level->getSafeName(ZRV_DT_String("projectile")).Get());
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    for (nRef<ZRV_GO_GameObject>& projectile : created)
        if (projectile.isvalid())
            launch(projectile.get(), target);
}

// Locked grenades and arrows are thrown softer at nearer targets; locked
// rockets home in. A target that died is no target.
void ZRV_GUN_Fire::launch(ZRV_GO_GameObject* projectile, ZRV_GO_GameObject* target)
{
    // The pose has to be set before the rest, because the throw distance below is measured from
    // the projectile's own position.
    projectile->setTranslation(m_m_aim.pos_component());
    projectile->setQuaternionRotation(m_m_aim.get_quaternion());
    projectile->pushTransformToAgents();
    ZRV_PRM_Gun* params = getParams();
    ZRV_PHY_Agent* physics = static_cast<ZRV_PHY_Agent*>(projectile->getPhysicalAgent());
    if (physics && physics->hasBody()) {
        ZRV_PRM_Parameters* block = projectile->getPrototype()->getProjectileParams();
        const int type = block ? static_cast<ZRV_PRM_Projectile*>(block)->getType() : ZRV_PRM_Projectile::K_GENERIC;
        vector3 velocity = aimDirection(m_m_aim, target) * params->getValue1();
        const bool lobbed = type == ZRV_PRM_Projectile::K_GRENADE || type == ZRV_PRM_Projectile::K_ARROW;
        if (params->isLocked() && lobbed && target) {
            const float distance = (target->getPosition() - projectile->getPosition()).len();
            // With getValue1 at 20, getValue2 at 10 and a target 4 away, the speed becomes 20 *
            // 0.4 = 8; from a distance of 10 on it stays at 20.
            velocity *= std::clamp(distance / params->getValue2(), 0.0f, 1.0f);
        }
        physics->setLinearVelocity(velocity);
        physics->enableBody();
        if (type == ZRV_PRM_Projectile::K_ROCKET) {
            physics->getBody()->SetGravityMode(false);
            // The object type is tested as well as the block's type, because the static_cast below
            // checks nothing.
            if (params->isLocked() && target && projectile->getType() == ZRV_GO_GameObject::PROJECTILE)
                static_cast<ZRV_GO_Projectile*>(projectile)->setTarget(target);
        }
    }
    ZRV_RPG_Agent* own = getRoleAgent();
    ZRV_RPG_Agent* other = static_cast<ZRV_RPG_Agent*>(projectile->getRoleAgent());
    if (own && other)
        ZRV_RPG_Server::getInstance()->shareOwner(own, other);
}
