/*
 * start() fixes the zone at the hero's aim point, and each running update tests a capsule there
 * against the level's physical space and freezes what it has not frozen yet, so late arrivals are
 * caught too. A Frozen entry holds the state taken from an object, and unfreeze() writes it back
 * when the record stops or the power is disabled. An AI obstacle with the radius range() stands at
 * the same centre. After a load the centre comes from the save and the objects are frozen afresh.
 */
#include "ZRV_POW_StopTime.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Script.h"
#include "ZRV_RPG_Agent.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "ode/nopendebody.h"
#include "rpgcore/RPG_Agent.h"
#include "rpgcore/RPG_PowerStopTime.h"

// Not a quarter turn: the capsule, along its local axis, then stands almost upright.
static const float ZONE_TILT = 1.57f;

ZRV_POW_StopTime::ZRV_POW_StopTime() : ZRV_POW_ZorvanPower(STOPTIME)
{
    setFadeTimes(0.5, 0.5);
    // Set once: setCentre() later changes only the position, so the zone keeps this tilt.
    m_m_zone.rotate_x(ZONE_TILT);
}

ZRV_POW_StopTime::~ZRV_POW_StopTime()
{
    releaseObstacle();
}

void ZRV_POW_StopTime::setCentre(const vector3& centre)
{
    m_m_zone.set_translation(centre);
}

float ZRV_POW_StopTime::range() const
{
    return getRPGPower()->getStopTimeRange(getLevel());
}

bool ZRV_POW_StopTime::init(ZRV_PRM_Creator* creator)
{
    if (!initCreators())
        return false;
    const std::vector<nString> parts = savedParts(creator);
    // Part 2 is the "x,y,z" text that saveState() appends. F_SHOWN is set too, so that the end of
    // a restored record also passes through unfreeze().
    if (parts.size() > 2) {
        setCentre(ZRV_PRM_Script::stringToVector3(ZRV_DT_String(parts[2].Get())));
        setFlag(F_SHOWN, true);
        setFlag(F_RESTORE, true);
    }
    return true;
}

void ZRV_POW_StopTime::start()
{
    if (!startWithNewEffect())
        return;
    setEffectAlpha(0.0f);
    setFlag(F_FADING_IN, true);
    setFlag(F_SHOWN, true);
    // Taken once, so the zone stays here when the hero moves or aims elsewhere.
    const vector3 centre = getHero()->getAimPoint();
    setCentre(centre);
    getEffect()->setTranslation(centre);
    getEffect()->pushTransformToAgents();
    playSound(getEffect(), nullptr);
    createObstacle();
}

void ZRV_POW_StopTime::saveState(nString& value) const
{
    ZRV_POW_ZorvanPower::saveState(value);
    if (isRunning() && hasEffect()) {
        const vector3& p = getEffect()->getPosition();
        value += nString::Printf(";%f,%f,%f", p.x, p.y, p.z);
    }
}

// A start during the fade-out finds the old obstacle still there.
void ZRV_POW_StopTime::createObstacle()
{
    releaseObstacle();
    ZRV_Level* my_level = level();
    ZRV_AI_Space* ai = my_level ? my_level->getAISpace() : nullptr;
    if (!ai)
        return;
    m_ptr_obstacle = new AI_Obstacle;
    // This is the reference that releaseObstacle() gives back; it keeps the pointer usable after
    // the entity is handed to the world.
    m_ptr_obstacle->addRef();
    m_ptr_obstacle->setAIType(AI_Obstacle::TYPE_OBSTACLE);
    m_ptr_obstacle->setRadius(range());
    ai->getWorld().addEntity(m_ptr_obstacle);
    m_ptr_obstacle->setPosition(getCentre());
    m_ptr_obstacle->updateSpatialElement();
}

void ZRV_POW_StopTime::releaseObstacle()
{
    if (!m_ptr_obstacle)
        return;
    m_ptr_obstacle->release();
    m_ptr_obstacle = nullptr;
}

void ZRV_POW_StopTime::update(float dt)
{
    if (isRunning() && isEnabled()) {
        // The flag is read once and cleared only after freezeObjects(), so the first batch after a
        // load is frozen as restored, while objects caught in later updates are saved with their
        // real body state.
        const bool restoring = testFlag(F_RESTORE);
        if (restoring) {
            if (!hasEffect())
                spawnEffect();
            getEffect()->setTranslation(getCentre());
            getEffect()->pushTransformToAgents();
            fadeFromElapsed(UP);
            playSound(getEffect(), nullptr);
            createObstacle();
        }
        if (testFlag(F_FADING_IN))
            stepFadeIn(dt, UP);
        freezeObjects(restoring);
        setFlag(F_RESTORE, false);
        return;
    }
    if (testFlag(F_SHOWN)) {
        // Objects are let go when the fade-out begins, not when it ends. The calls in later
        // updates find an empty list and do nothing.
        unfreeze();
        if (hasEffect())
            stepFadeOut(dt, DOWN);
        else
            setFlag(F_SHOWN, false);
        return;
    }
    // Reached only with F_SHOWN clear, so the obstacle stays through the fade-out and goes
    // together with the effect.
    if (hasEffect()) {
        removeEffect();
        releaseObstacle();
    }
}

bool ZRV_POW_StopTime::isFrozen(const ZRV_GO_GameObject* object) const
{
    for (const Frozen& frozen : m_arr_frozen)
        if (frozen.object.isvalid() && frozen.object.get() == object)
            return true;
    return false;
}

void ZRV_POW_StopTime::freezeObjects(bool restoring)
{
    ZRV_Level* my_level = level();
    ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance();
    if (!my_level || !server || !my_level->getPhysicalSpace())
        return;
    m_arr_hits.Reset();
    server->getCapsuleCollisions(my_level->getPhysicalSpace(), m_m_zone, range(), ZONE_LENGTH, m_arr_hits);
    // An object must not be frozen twice. A second entry would save a time scale of 0.0 and no
    // body, and unfreeze(), which goes in order, would first restore 1.0 and then 0.0, leaving the
    // object stopped. As freeze() appends at once, this also covers an object that is hit several
    // times in one test.
    for (const ZRV_PHY_Server::Hit& hit : m_arr_hits)
        if (hit.object && !isFrozen(hit.object))
            freeze(hit.object, restoring);
}

// A restored game froze the bodies as they were: awake, with gravity.
void ZRV_POW_StopTime::freeze(ZRV_GO_GameObject* object, bool restoring)
{
    Frozen frozen;
    frozen.object = object;
    frozen.time_scale = object->getTimeScale();
    object->setTimeScale(0.0);
    auto* physics = static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
    if (physics && physics->hasBody()) {
        frozen.had_body = true;
        frozen.body_enabled = restoring || physics->isBodyEnabled();
        frozen.gravity = restoring || physics->getBody()->GetGravityMode();
        frozen.linear_velocity = physics->getLinearVelocity();
        frozen.angular_velocity = physics->getAngularVelocity();
        // Velocities, gravity and the enabled state belong to the body, so all of them are read
        // before it goes.
        physics->destroyBody();
    }
    auto* ai_agent = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
    AI_Agent* ai = ai_agent ? ai_agent->getAIAgent() : nullptr;
    if (object->getType() == ZRV_GO_GameObject::ACTOR && ai) {
        // Read before stop() and setAIEnable(false) change it. An agent without a state graph
        // counts as not deciding, so unfreeze() leaves its AI disabled.
        frozen.ai_deciding = ai->isAIEnable() && ai->getStateGraph();
        frozen.act = ai->getAct();
        ai->stop();
        ai->setAIEnable(false);
    }
    auto* role = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    RPG_Agent* rpg = role ? role->getAgent() : nullptr;
    if (rpg && rpg->isCharacter())
        static_cast<RPG_PowerStopTime*>(getRPGPower())->addVictim(rpg);
    if (object->getType() == ZRV_GO_GameObject::HERO) {
        auto* hero = static_cast<ZRV_GO_Hero*>(object);
        hero->stopMovement();
        frozen.special_action = hero->getSpecialAction();
        hero->setSpecialAction(ZRV_GO_Hero::S_STOPTIME, nullptr);
    }
    m_arr_frozen.Append(frozen);
}

void ZRV_POW_StopTime::unfreeze()
{
    for (Frozen& frozen : m_arr_frozen) {
        ZRV_GO_GameObject* object = frozen.object.get_unsafe();
        // An object that was destroyed while frozen has nothing to get back.
        if (!object)
            continue;
        object->setTimeScale(frozen.time_scale);
        auto* physics = static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
        if (physics && frozen.had_body) {
            // The body has to exist before its velocities and gravity can be set. Waking it comes
            // last and only for bodies that were awake, so sleeping ones are not woken on purpose.
            physics->createBody();
            physics->setLinearVelocity(frozen.linear_velocity);
            physics->setAngularVelocity(frozen.angular_velocity);
            physics->getBody()->SetGravityMode(frozen.gravity);
            if (frozen.body_enabled)
                physics->enableBody();
        }
        auto* ai_agent = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
        AI_Agent* ai = ai_agent ? ai_agent->getAIAgent() : nullptr;
        if (object->getType() == ZRV_GO_GameObject::ACTOR && ai) {
            ai->setAIEnable(frozen.ai_deciding);
            ai->setAct(frozen.act);
        }
        if (object->getType() == ZRV_GO_GameObject::HERO)
            static_cast<ZRV_GO_Hero*>(object)->setSpecialAction(frozen.special_action, nullptr);
    }
    // Without this the next update of the fade-out would write the old state over the objects
    // again.
    m_arr_frozen.Reset();
}
