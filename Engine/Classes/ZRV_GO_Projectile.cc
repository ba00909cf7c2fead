/*
 * Flies, steers and explodes a projectile. In each active frame update ages it, then either
 * handles a contact or applies the forces of flight, and finally draws the model. Age, contact and
 * a missed target all end in explode, which runs once, spawns the explosion from the parameter
 * block and hands the projectile to the level as a zombie. Motion lives in the physical agent:
 * steering sets its velocity and rotation, and the game object then takes its transform from it.
 * createCreator stores age and target name for a later init.
 */
#include "ZRV_GO_Projectile.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Projectile.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Agent.h"
#include "scene/nscenenode.h"

// The nose of a projectile points along its local x axis; rotations are built from this vector to
// the flight direction.
static const vector3 FORWARD(1.0f, 0.0f, 0.0f);
// Below this a speed or a distance gives no direction to turn to.
static const float TINY = 1e-6f;

ZRV_GO_Projectile::ZRV_GO_Projectile()
{
    setFlags(F_POSE_CHECK | F_LEVEL_UPDATE);
}

ZRV_GO_Projectile::~ZRV_GO_Projectile() = default;

// Null when the object is in no level or its level is of another class, so callers test it.
ZRV_Level* ZRV_GO_Projectile::level() const
{
    nRoot* my_level = getLevel();
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

ZRV_PHY_Agent* ZRV_GO_Projectile::physicalAgent() const
{
    return static_cast<ZRV_PHY_Agent*>(getPhysicalAgent());
}

ZRV_PRM_Projectile* ZRV_GO_Projectile::getParams() const
{
    return static_cast<ZRV_PRM_Projectile*>(getPrototype()->getProjectileParams());
}

// Model, age and target come from the creator's block, which a stored
// projectile wrote; the rest from the prototype's.
void ZRV_GO_Projectile::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Projectile* ptr_params = static_cast<ZRV_PRM_Projectile*>(creator->getProjectileParams());
    n_assert(ptr_params);
    nRoot* model = ptr_params->getModel();
    if (model && model->IsA("nscenenode")) {
        ZRV_Level* my_level = level();
        // A model needs the level's wind, so a projectile with a model must already be in a level
        // here.
        n_assert(my_level);
        m_model.setModel(static_cast<nSceneNode*>(model), my_level->getWind());
    }
    m_d_age = ptr_params->getStartAge();
    m_str_target_name = ptr_params->getTargetName();
}

// ---- the frame ----

void ZRV_GO_Projectile::update(double time, double frame_time, int frame_number)
{
    // An exploded projectile may still be updated before the level removes it, and must then do
    // nothing.
    if (m_b_exploded || !enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    ZRV_Level* my_level = level();
    if (!my_level || !my_level->isActive())
        return;
    // Ageing follows the object's time scale, while fly below gets the plain frame time.
    countDown(frame_time * getTimeScale());
    ZRV_PHY_Agent* agent = physicalAgent();
    // In a frame with a contact no thrust, fall or steering is applied. When fly returns false the
    // projectile has exploded and is not drawn; after an explosion from countDown or touch it is
    // still drawn this once.
    if (agent && agent->testFlags(ZRV_PHY_Agent::COLLIDED))
        touch(agent);
    else if (agent && agent->hasBody() && !fly(agent, float(frame_time)))
        return;
    m_model.render(getTransformation(), time, frame_number);
}

void ZRV_GO_Projectile::countDown(double dt)
{
    m_d_age += dt;
    const double lifetime = getParams()->getLifetime();
    // A lifetime of zero or less sets no limit. If the contact timer also runs out in this call,
    // the second explode returns at once.
    if (lifetime > 0.0 && lifetime <= m_d_age)
        explode();
    if (m_b_timer_running) {
        m_d_contact_timer += dt;
        if (m_d_contact_timer >= CONTACT_DELAY)
            explode();
    }
}

// Rockets blow up at once and arrows a moment later, the others bounce on.
void ZRV_GO_Projectile::touch(ZRV_PHY_Agent* agent)
{
    auto* role = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    const RPG_Agent* rpg = role ? role->getAgent() : nullptr;
    // The flag is set even when no partner qualified, so a later contact does no damage either.
    if (rpg && rpg->getType() == RPG_Agent::PROJECTILE && !m_b_contact_handled) {
        hitFirstPartner(agent, role);
        m_b_contact_handled = true;
    }
    switch (getParams()->getType()) {
        case ZRV_PRM_Projectile::K_ROCKET: explode(); break;
        case ZRV_PRM_Projectile::K_ARROW:
            if (!m_b_timer_running) {
                m_b_timer_running = true;
                // The timer starts at its end value, so the next countDown blows the arrow up, one
                // active frame after the contact. The flag keeps further contacts from starting it
                // again.
                m_d_contact_timer = CONTACT_DELAY;
            }
            break;
        default: break;
    }
}

// A projectile damages only in its first contact step: the first partner
// there with a role that is no friend of its owner takes the impact speed.
void ZRV_GO_Projectile::hitFirstPartner(ZRV_PHY_Agent* agent, ZRV_RPG_Agent* role)
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    if (!server || !agent->hasBody())
        return;
    for (const nRef<ZRV_PHY_Agent>& partner : agent->getContacts()) {
        ZRV_GO_GameObject* object = partner.isvalid() ? partner->getGameObject() : nullptr;
        auto* victim = object ? static_cast<ZRV_RPG_Agent*>(object->getRoleAgent()) : nullptr;
        if (victim && !server->areFriends(role, victim)) {
            // The length of the velocity is the strength of the hit. Friends and partners without
            // a role are passed over, and the search goes on behind them.
            server->addHit(role, victim, agent->getLinearVelocity().len());
            return;
        }
    }
}

// Returns false when homing ended in an explosion. Homing belongs to the thrust branch, so a
// projectile without thrust never steers towards a target.
bool ZRV_GO_Projectile::fly(ZRV_PHY_Agent* agent, float frame_time)
{
    ZRV_PRM_Projectile* params = getParams();
    bool steered = false;
    if (const float thrust = params->getVelocity(); thrust != 0.0f) {
        vector3 direction = getTransformation().x_component();
        if (!home(agent, frame_time, direction, steered))
            return false;
        // Thrust goes along the nose unless home has replaced the direction with the steered one.
        agent->addForce(direction * (frame_time * thrust));
    }
    if (const float fall = params->getFallAcceleration(); fall != 0.0f)
        agent->addForce(vector3(0.0f, -fall * frame_time, 0.0f));
    // A locked projectile that was not steered turns its nose along its velocity, so it tips over
    // as it falls. Nearly at rest it keeps its rotation.
    if (params->isLocked() && !steered) {
        const vector3 velocity = agent->getLinearVelocity();
        const float speed = velocity.len();
        if (speed >= TINY)
            face(agent, quaternion::fromVectors(FORWARD, velocity / speed));
    }
    return true;
}

bool ZRV_GO_Projectile::home(ZRV_PHY_Agent* agent, float frame_time, vector3& thrust_direction, bool& steered)
{
    resolveTargetName();
    ZRV_GO_GameObject* target = getTarget();
    if (!target)
        return true;
    const vector3 to_target = target->getPosition() - getPosition();
    const float distance = to_target.len();
    // The closest approach so far is kept to notice a miss. After passing at 2 m the projectile
    // explodes beyond 3 m; if it never came nearer than 10 m it flies on, since only a pass within
    // 3 m counts.
    if (distance < m_f_min_target_distance) {
        m_f_min_target_distance = distance;
    } else if (distance > 1.5f * m_f_min_target_distance && m_f_min_target_distance <= 3.0f) {
        explode();
        // Marks the contact as used, so this end brings no direct hit.
        m_b_contact_handled = true;
        return false;
    }
    const vector3 velocity = agent->getLinearVelocity();
    const float speed = velocity.len();
    // Either value would be a divisor below. The projectile flies on unsteered, with thrust along
    // its nose.
    if (speed < TINY || distance < TINY)
        return true;
    // The share of the turn is the frame time over the time to arrive, plus a tenth. At 10 m and
    // 50 m/s arrival takes 0.2 s, so a 0.02 s frame turns by 0.11 of the way. Close to the target
    // the share reaches 1 and the flight points straight at it.
    const float fraction = n_saturate(frame_time / (distance / speed) * 1.1f);
    const quaternion rotation = slerp(quaternion::fromVectors(FORWARD, velocity / speed),
                                      quaternion::fromVectors(FORWARD, to_target / distance), fraction);
    thrust_direction = rotation.rotate(FORWARD);
    // Only the direction changes; the speed stays as it was.
    agent->setLinearVelocity(thrust_direction * speed);
    face(agent, rotation);
    steered = true;
    return true;
}

// A name the level lacks gives no target, and is not looked up again.
void ZRV_GO_Projectile::resolveTargetName()
{
    if (m_str_target_name.IsEmpty())
        return;
    ZRV_Level* my_level = level();
    // The lookup waits for the first homing step, so the target may enter the level after this
    // projectile's init.
    m_ref_target = my_level ? my_level->findGameObject(m_str_target_name) : nullptr;
    m_str_target_name.Clear();
}

void ZRV_GO_Projectile::face(ZRV_PHY_Agent* agent, const quaternion& rotation)
{
    agent->setQuaternionRotation(rotation);
    // Brings the new rotation into the game object at once, so the model is drawn with it in this
    // frame.
    takeTransformFromAgent(PHYSICAL);
}

// ---- exploding ----

void ZRV_GO_Projectile::explode()
{
    if (m_b_exploded)
        return;
    // Set before anything is spawned, so a call that comes back here during the explosion ends at
    // the test above.
    m_b_exploded = true;
    if (ZRV_Level* my_level = level()) {
        spawnExplosion(my_level);
        my_level->addZombie(this);
    }
}

// The explosion's hits count as the projectile's owner's.
void ZRV_GO_Projectile::spawnExplosion(ZRV_Level* my_level)
{
    ZRV_PRM_Creator* creator = getParams()->getCreator();
    if (!creator)
        return;
    // The creator belongs to the parameter block and is used for each explosion, so it gets a free
    // name in the level before every use.
    creator->SetName(my_level->getSafeName(ZRV_DT_String("explosion")).Get());
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    for (nRef<ZRV_GO_GameObject>& object : created) {
        if (!object.isvalid())
            continue;
        // The order matters: position, agents and owner must be in place before detonate, or the
        // blast would act from the wrong spot and for nobody.
        object->setTranslation(getPosition());
        object->pushTransformToAgents();
        shareOwner(object.get());
        if (object->getType() == EXPLOSION)
            static_cast<ZRV_GO_Explosion*>(object.get())->detonate();
    }
}

// Does nothing unless the server and both role agents exist; the explosion then goes off without
// the projectile's owner.
void ZRV_GO_Projectile::shareOwner(ZRV_GO_GameObject* object) const
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    auto* own_role = static_cast<const ZRV_RPG_Agent*>(getRoleAgent());
    auto* object_role = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    if (server && own_role && object_role)
        server->shareOwner(own_role, object_role);
}

// ---- the creator ----

// A stored projectile goes on with its age and finds its target again by name.
ZRV_PRM_Creator* ZRV_GO_Projectile::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    ZRV_GO_GameObject* target = getTarget();
    // a name not looked up yet is kept, not lost
    const char* target_name = target ? target->GetName() : m_str_target_name.Get();
    const bool named = target_name && *target_name;
    // Without a target name and with an age of 0 there is nothing to add, and the creator stays as
    // the base class made it.
    if (!creator || (!named && m_d_age == 0.0))
        return creator;
    nCwdGuard guard(creator);
    // The guard makes the creator the current directory, so the block becomes its child, under the
    // name of the prototype's block. Only values that differ from a fresh start are written.
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmprojectile", getParams()->GetName());
    ZRV_PRM_Parameters* block = static_cast<ZRV_PRM_Parameters*>(object);
    if (m_d_age != 0.0)
        block->setParam(ZRV_PRM_Parameters::P_STATE, ZRV_DT_Parameter(float(m_d_age)));
    if (named)
        block->setParam(ZRV_PRM_Parameters::P_GAMEOBJECT, ZRV_DT_Parameter(target_name));
    return creator;
}

// Registers the class under the game object class with no script commands of its own.
bool zrvgoprojectile_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Projectile");
    cl->SetInstanceSize(sizeof(ZRV_GO_Projectile));
    ks->AddClass("zrvgogameobject", cl);
    initEmptyCommands(cl);
    return true;
}
