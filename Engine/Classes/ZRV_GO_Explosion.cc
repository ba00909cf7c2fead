/*
 * Carries a blast from its single detonation to its removal. init finds the parameters and the
 * particle node that the later steps use, so it must run first; detonate then pushes bodies,
 * queues hits and restarts the emitter. Until that has happened update does nothing; afterwards it
 * draws the model, starts the sounds and waits for both to end before giving the object to the
 * level as a zombie. Flags make each of these stages happen once.
 */
#include "ZRV_GO_Explosion.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Explosion.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_SND_Agent.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"
#include "scene/nparticleshapenode.h"
#include <cstring>

static const char* const PARTICLE_NODE = "nParticleShapeNode";

ZRV_GO_Explosion::ZRV_GO_Explosion()
{
    // With this flag set from the start, enableLevelUpdate returns at once and does not add the
    // object to the level's list.
    setFlags(F_LEVEL_UPDATE);
}

ZRV_GO_Explosion::~ZRV_GO_Explosion() = default;

ZRV_Level* ZRV_GO_Explosion::level() const
{
    nRoot* my_level = getLevel();
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

ZRV_PRM_Explosion* ZRV_GO_Explosion::getParams() const
{
    return m_ref_explosion_params.get_unsafe();
}

nParticleShapeNode* ZRV_GO_Explosion::getParticleNode() const
{
    return m_ref_particle_node.get_unsafe();
}

static bool isParticleNode(nRoot* node)
{
    // The class's own name is compared, so a node of a derived class with another name does not
    // count, as it would with IsA.
    return strcmp(node->GetClass()->GetProperName(), PARTICLE_NODE) == 0;
}

void ZRV_GO_Explosion::init(ZRV_PRM_Creator* creator)
{
    // The base call comes first because it sets the prototype and the level that are read below.
    ZRV_GO_GameObject::init(creator);
    m_ref_explosion_params = static_cast<ZRV_PRM_Explosion*>(getPrototype()->getExplosionParams());
    n_assert(m_ref_explosion_params.isvalid());
    nRoot* model = getParams()->getModel();
    if (model && model->IsA("nscenenode")) {
        ZRV_Level* my_level = level();
        n_assert(my_level);
        m_model.setModel(static_cast<nSceneNode*>(model), my_level->getWind());
        findParticleNode(static_cast<nSceneNode*>(model));
    }
    // without an emission to wait for the explosion could never be removed
    if (!m_ref_particle_node.isvalid())
        n_error("ZRV_GO_Explosion: The model of explosion \"%s\" has no particle node!\n", GetName());
}

// The model itself, else its last direct child that is a particle node.
void ZRV_GO_Explosion::findParticleNode(nSceneNode* model)
{
    if (isParticleNode(model)) {
        m_ref_particle_node = static_cast<nParticleShapeNode*>(model);
        return;
    }
    for (nRoot* child = model->GetHead(); child; child = child->GetSucc())
        if (isParticleNode(child))
            m_ref_particle_node = static_cast<nParticleShapeNode*>(child);
}

// Each object listed is hit by the explosion's role agent with its distance,
// once per listing, unless it is a friend of the explosion's owner.
static void queueHits(ZRV_RPG_Agent* role, const ZRV_PHY_Server::HitArray& hits)
{
    // Without a role server or a role of its own the explosion deals no hits, though the bodies
    // have already been pushed.
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    if (!server || !role)
        return;
    for (const ZRV_PHY_Server::Hit& hit : hits) {
        auto* victim = hit.object ? static_cast<ZRV_RPG_Agent*>(hit.object->getRoleAgent()) : nullptr;
        if (victim && !server->areFriends(role, victim))
            server->addHit(role, victim, hit.distance);
    }
}

// The blast pushes the bodies in range and hits their objects; then the
// effect starts.
void ZRV_GO_Explosion::detonate()
{
    if (m_b_detonated)
        return;
    ZRV_Level* my_level = level();
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    // If the level, the physics server or the space is missing, push and hits are skipped, but the
    // effect still runs and the object is still removed.
    if (my_level && physics && my_level->getPhysicalSpace()) {
        ZRV_PHY_Server::HitArray hits;
        physics->applyExplosion(my_level->getPhysicalSpace(), getPosition(), getParams()->getRadius(),
                                getParams()->getImpulse(), hits);
        queueHits(static_cast<ZRV_RPG_Agent*>(getRoleAgent()), hits);
    }
    // every instance of the model shares one emitter: each blast starts it again
    m_ref_particle_node->Reset();
    // This opens update and makes createCreator return null from here on.
    m_b_detonated = true;
}

void ZRV_GO_Explosion::update(double time, double frame_time, int frame_number)
{
    // enterFrame stands last because it marks the frame as handled: an update refused before the
    // detonation leaves the same frame free for a later call.
    if (m_b_removed || !m_b_detonated || !enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    m_model.render(getTransformation(), time, frame_number);
    // The age grows by the plain frame time; the object's time scale is not applied.
    m_d_age += frame_time;
    // The sounds start before effectRuns is asked, so that it can already see them playing.
    playSoundsOnce();
    if (effectRuns())
        return;
    // No living particle may only mean that none has been emitted yet. With an emission of 0.5
    // seconds, a blast without particles or sound stays at age 0.3 and goes at 0.52.
    if (m_ref_particle_node->GetEmissionDuration() < m_d_age) {
        if (ZRV_Level* my_level = level())
            my_level->addZombie(this);
        m_b_removed = true;
    }
}

void ZRV_GO_Explosion::playSoundsOnce()
{
    ZRV_SND_Agent* sounds = static_cast<ZRV_SND_Agent*>(getSoundAgent());
    // While the agent is still playing, the flag stays false and the start is tried again next
    // frame.
    if (!sounds || m_b_sounds_played || sounds->isPlaying(-1))
        return;
    sounds->play(-1);
    m_b_sounds_played = true;
}

bool ZRV_GO_Explosion::effectRuns() const
{
    if (m_ref_particle_node->HasLivingParticles())
        return true;
    ZRV_SND_Agent* sounds = static_cast<ZRV_SND_Agent*>(getSoundAgent());
    return sounds && sounds->isPlaying(-1);
}

ZRV_PRM_Creator* ZRV_GO_Explosion::createCreator()
{
    return m_b_detonated ? nullptr : ZRV_GO_GameObject::createCreator();
}

bool zrvgoexplosion_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Explosion");
    cl->SetInstanceSize(sizeof(ZRV_GO_Explosion));
    ks->AddClass("zrvgogameobject", cl);
    initEmptyCommands(cl);
    return true;
}
