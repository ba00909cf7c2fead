/*
 * Ties the game objects of a level to the entities of an AI world. open() creates the node for the
 * agents and loads the mesh, after which addGameObject() builds an entity from the object's
 * intelligence block and links it to the object through an agent node. In a frame, update()
 * carries out the queued deaths before it advances the world, while updateGameObjects() runs the
 * objects of the active agents. Both loops work on a list taken beforehand and hold weak
 * references, because the calls they make can remove objects.
 */
#include "ZRV_AI_Space.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Brain.h"
#include "ZRV_AI_NavMeshFile.h"
#include "ZRV_AI_StateMachine.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Intelligence.h"
#include "ZRV_PRM_Prototype.h"
#include "ailib/AI_Agent.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"
#include <cstring>
#include <functional>

ZRV_AI_Space::ZRV_AI_Space()
{
    // This is the default until the script command v_setwideagents_b changes it.
    m_world.getNavigationMesh().setWideAgents(true);
}

ZRV_AI_Space::~ZRV_AI_Space()
{
    close();
}

bool ZRV_AI_Space::open()
{
    n_printf("ZRV_AI_Space: Opening AI space!\n");
    nCwdGuard guard(createAgentsNode("ai"));
    // A missing mesh name is no error and the space still opens. A name that is set must load and
    // build, otherwise the space is not marked as opened.
    if (m_str_navigation_mesh.IsEmpty())
        n_printf("No navigation mesh set.\n");
    else if (!loadNavigationMesh() || !m_world.getNavigationMesh().build())
        return false;
    return setOpened();
}

// The reader follows the extension, compared exactly.
bool ZRV_AI_Space::loadNavigationMesh()
{
    static const char* const known[] = {"n3d2", "nvx2", "cinm", "cenm"};
    const char* name = m_str_navigation_mesh.Get();
    // The last dot counts, so "level.v2.cinm" is read as "cinm". A name without a dot matches
    // nothing and ends in the message below.
    const char* dot = std::strrchr(name, '.');
    for (const char* extension : known)
        if (dot && std::strcmp(dot + 1, extension) == 0)
            return ZRV_AI_NavMeshFile::load(name, m_world.getNavigationMesh());
    n_message("Unknown mesh file: %s!", name);
    return false;
}

void ZRV_AI_Space::close()
{
    // The destructor calls this even for a space that was never opened.
    if (!isOpened())
        return;
    n_printf("ZRV_AI_Space: Closing AI space!\n");
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    clearOpened();
}

void ZRV_AI_Space::addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Composite* source)
{
    // Makes the agents node the current directory, so the agent created further down under the
    // object's name becomes its child.
    nCwdGuard guard(getAgentsNode());
    const ZRV_PRM_Composite* blocks = source ? source : obj->getPrototype();
    auto* ptr_params = static_cast<ZRV_PRM_Intelligence*>(blocks->getAIParams());
    if (!ptr_params) {
        const nString message = nString("No intelligence parameters for game object: ") + obj->GetName();
        n_assert_failed("ptr_params", __FILE__, __LINE__, message.Get());
    }
    // A block marked as removed leaves the object without entity and agent, and it is not counted.
    if (ptr_params->isRemoved())
        return;
    AI_Entity* entity = createEntity(ptr_params, blocks);
    entity->setPosition(obj->getPosition());
    entity->setRotation(obj->getRotation());
    // A plain entity is no AI_Obstacle and has no radius, so the cast is valid only for the other
    // kinds.
    if (entity->getKind() != AI_Entity::ENTITY)
        static_cast<AI_Obstacle*>(entity)->setRadius(ptr_params->getWidth());
    entity->addRef();
    m_world.addEntity(entity);

    auto* agent = static_cast<ZRV_AI_Agent*>(nKernelServer::Instance()->NewNoFail("zrvaiagent", obj->GetName()));
    agent->setEntity(entity);
    agent->setGameObject(obj);
    obj->setAgent(ZRV_GO_GameObject::AI, agent);
    // Only an actor block yields an entity of this kind. A brain also needs the game object itself
    // to be an actor, while any object with such an entity can become the pivot.
    if (entity->getKind() == AI_Entity::AGENT) {
        if (obj->getType() == ZRV_GO_GameObject::ACTOR)
            createBrain(obj);
        choosePivot(obj, entity);
    }
    // Balanced by decAgentsNumber() in removeGameObject().
    incAgentsNumber();
}

static void configureAgent(AI_Agent* agent, const ZRV_PRM_Intelligence* params, const ZRV_PRM_Composite* blocks)
{
    agent->setAIType(AI_Obstacle::TYPE_ACTOR);
    // Without an actor block the agent keeps the walk and turn speeds it was constructed with.
    if (auto* actor = static_cast<ZRV_PRM_Actor*>(blocks->getActorParams())) {
        agent->setWalkSpeed(actor->getWalkSpeed());
        agent->setTurnSpeed(actor->getTurnSpeed());
    }
    // Caps the near distance at 3 and the far distance at 4.5: a near distance of 5 becomes 3,
    // while 2 stays as it is.
    if (agent->getNearDistance() > 3.0f)
        agent->setNearDistance(true, 3.0f);
    if (agent->getFarDistance() > 4.5f)
        agent->setFarDistance(true, 4.5f);
    agent->setReflex(params->getReflex());
    agent->setSightRange(params->getSight());
    agent->setEarshot(params->getEarshot());
    agent->setFieldOfView(params->getFov());
    agent->setRangeDistance(params->getRangeDistance());
    agent->setOptimumDistance(params->getOptimumDistance());
    agent->setMaxPathLength(params->getPathLimit());
    agent->setClan(params->getClan());
    agent->setHuntedClan(params->getClan2());
    // the block and the agent number the enemy kinds differently
    static const int modes[] = {AI_Agent::HERO, AI_Agent::CLAN, AI_Agent::OTHERS};
    // The enemy kind is used directly as the table index, so it must be 0, 1 or 2; kind 1 selects
    // CLAN. A new kind in the block needs an entry here too.
    agent->setEnemyMode(modes[params->getEnemyKind()]);
    agent->setIgnored(params->isLocked());
    nRoot* machine = params->getStateMachine();
    // The block returns a plain nRoot, so its class is checked before the downcast. With no
    // machine, or a node of another class, no state graph is set.
    if (machine && machine->IsA("zrvaistatemachine"))
        agent->setStateGraph(&static_cast<ZRV_AI_StateMachine*>(machine)->getStateGraph());
}

AI_Entity* ZRV_AI_Space::createEntity(const ZRV_PRM_Intelligence* params, const ZRV_PRM_Composite* blocks)
{
    switch (params->getType()) {
        case ZRV_PRM_Intelligence::T_OBSTACLE:
        case ZRV_PRM_Intelligence::T_BARRIER: {
            auto* obstacle = new AI_Obstacle;
            // Obstacles and barriers share one class and differ only in their AI type.
            const bool barrier = params->getType() == ZRV_PRM_Intelligence::T_BARRIER;
            obstacle->setAIType(barrier ? AI_Obstacle::TYPE_BARRIER : AI_Obstacle::TYPE_OBSTACLE);
            return obstacle;
        }
        case ZRV_PRM_Intelligence::T_ACTOR: {
            auto* agent = new AI_Agent;
            configureAgent(agent, params, blocks);
            return agent;
        }
        default:
            n_printf("ZRV_AI_Space: Unknown AI agent type. The default agent was created!\n");
            // Such an entity gets no radius and no brain, and it cannot become the pivot.
            return new AI_Entity;
    }
}

// Heroes steer themselves and get no brain.
void ZRV_AI_Space::createBrain(ZRV_GO_GameObject* obj)
{
    // With the object as current directory, the brain is created as its child "brain".
    nCwdGuard guard(obj);
    auto* brain = static_cast<ZRV_AI_Brain*>(nKernelServer::Instance()->NewNoFail("zrvaibrain", "brain"));
    static_cast<ZRV_GO_Actor*>(obj)->setBrain(brain);
}

// Only the first object of the pivot's name becomes pivot and hero.
void ZRV_AI_Space::choosePivot(ZRV_GO_GameObject* obj, AI_Entity* entity)
{
    // With an empty pivot name, no object is ever chosen here.
    if (m_world.getPivot() || m_str_pivot_name.IsEmpty() || m_str_pivot_name != obj->GetName())
        return;
    // The cast holds because addGameObject() calls this only for entities of the AGENT kind.
    m_world.setPivot(static_cast<AI_Agent*>(entity));
    m_world.setHero(entity);
}

bool ZRV_AI_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getAIAgent();
    if (!agent)
        return false;
    decAgentsNumber();
    agent->Release();
    // Clearing the link makes a second call for the same object return false, so the agent is not
    // released or counted down twice.
    obj->setAgent(ZRV_GO_GameObject::AI, nullptr);
    return true;
}

void ZRV_AI_Space::queueDeadAgent(ZRV_AI_Agent* agent)
{
    // Only a weak reference is queued; the death itself is carried out by the next update().
    m_arr_death_queue.Append(nRef<ZRV_AI_Agent>(agent));
}

void ZRV_AI_Space::update(double frameTime)
{
    // a death removes the object from this space, so the queue is taken first
    nArray<nRef<ZRV_AI_Agent>> deaths;
    // The swap leaves the member queue empty, so a death reported while this loop runs waits for
    // the next update().
    std::swap(deaths, m_arr_death_queue);
    for (nRef<ZRV_AI_Agent>& agent : deaths) {
        // An agent can be gone by now, for instance through an earlier death in this loop; its
        // reference is then invalid.
        if (!agent.isvalid())
            continue;
        ZRV_GO_GameObject* obj = agent->getGameObject();
        if (obj && obj->IsA("zrvgoactor"))
            static_cast<ZRV_GO_Actor*>(obj)->die();
    }
    // Runs after the deaths, so objects they removed take no part in this step.
    m_world.update(frameTime);
}

// The objects are taken first: an update may end another agent.
void ZRV_AI_Space::updateGameObjects(double time, double frameTime, int frameNumber)
{
    m_arr_pass.Reset();
    for (AI_Agent* agent : m_world.getActiveAgents())
        if (ZRV_GO_GameObject* obj = ZRV_AI_Agent::gameObjectOf(agent))
            m_arr_pass.Append(nRef<ZRV_GO_GameObject>(obj));
    // An object deleted by an earlier update of this pass has an invalid reference and is skipped.
    for (nRef<ZRV_GO_GameObject>& obj : m_arr_pass)
        if (obj.isvalid())
            obj->update(time, frameTime, frameNumber);
    m_arr_pass.Reset();
}

// The mesh and the pivot only when set, then the four auto enable/disable settings.
bool ZRV_AI_Space::SaveCmds(nPersistServer* ps)
{
    if (!ZRV_Space::SaveCmds(ps))
        return false;
    // Looks up the command by its code, lets the callback fill in the argument and writes it out.
    // Each code used below must belong to a setter registered in zrvaispace_init() with the same
    // argument type.
    auto put = [this, ps](nFourCC code, const std::function<void(nArg*)>& fill) {
        nCmd* cmd = ps->GetCmd(this, code);
        fill(cmd->In());
        ps->PutCmd(cmd);
    };
    if (!m_str_navigation_mesh.IsEmpty())
        put(MAKE_FOURCC('S', 'N', 'M', '_'), [this](nArg* in) { in->SetS(m_str_navigation_mesh.Get()); });
    if (!m_str_pivot_name.IsEmpty())
        put(MAKE_FOURCC('S', 'E', 'D', 'P'), [this](nArg* in) { in->SetS(m_str_pivot_name.Get()); });
    put(MAKE_FOURCC('S', 'A', 'E', '_'), [this](nArg* in) { in->SetB(m_world.isAutoEnable()); });
    put(MAKE_FOURCC('S', 'A', 'D', '_'), [this](nArg* in) { in->SetB(m_world.isAutoDisable()); });
    put(MAKE_FOURCC('S', 'A', 'E', 'D'), [this](nArg* in) { in->SetF(m_world.getAutoEnableDistance()); });
    put(MAKE_FOURCC('S', 'A', 'D', 'D'), [this](nArg* in) { in->SetF(m_world.getAutoDisableDistance()); });
    return true;
}
