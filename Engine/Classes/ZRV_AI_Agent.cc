/*
 * Links a game object with its AI entity through the entity's user data: setEntity stores this
 * agent there, gameObjectOf reads it back, and the destructor clears it before giving up its
 * reference. While the link lasts, synchronize carries the object's pose over to the entity, and
 * storeState compares the agent's clan with the one in the prototype's block.
 */
#include "ZRV_AI_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Intelligence.h"
#include "ZRV_PRM_Prototype.h"
#include "ailib/AI_Agent.h"
#include "kernel/nkernelserver.h"

ZRV_AI_Agent::~ZRV_AI_Agent()
{
    if (!m_ptr_entity)
        return;
    // the entity may outlive this agent when others hold it
    m_ptr_entity->setUserData(nullptr);
    m_ptr_entity->release();
}

void ZRV_AI_Agent::setEntity(AI_Entity* entity)
{
    // A second entity would overwrite the first without releasing it, so an agent takes one only
    // once.
    n_assert(!m_ptr_entity);
    m_ptr_entity = entity;
    entity->setUserData(this);
}

AI_Agent* ZRV_AI_Agent::getAIAgent() const
{
    if (!m_ptr_entity || m_ptr_entity->getKind() != AI_Entity::AGENT)
        return nullptr;
    return static_cast<AI_Agent*>(m_ptr_entity);
}

ZRV_GO_GameObject* ZRV_AI_Agent::gameObjectOf(const AI_Entity* entity)
{
    // User data is untyped, so the cast holds only for entities whose user data came from
    // setEntity.
    const ZRV_AI_Agent* agent = entity ? static_cast<const ZRV_AI_Agent*>(entity->getUserData()) : nullptr;
    return agent ? agent->getGameObject() : nullptr;
}

void ZRV_AI_Agent::synchronize()
{
    if (!m_ptr_entity)
        return;
    ZRV_GO_GameObject* object = gameObject();
    m_ptr_entity->setPosition(object->getPosition());
    m_ptr_entity->setRotation(object->getRotation());
    // Comes last, so that the update runs with the new pose already set.
    m_ptr_entity->updateSpatialElement();
}

// Only a changed clan is stored, as a block holding just "clan".
bool ZRV_AI_Agent::storeState()
{
    const AI_Agent* agent = getAIAgent();
    if (!agent)
        return true;
    ZRV_PRM_Prototype* prototype = gameObject()->getPrototype();
    auto* ptr_ai_orig = prototype ? static_cast<ZRV_PRM_Intelligence*>(prototype->getAIParams()) : nullptr;
    ZRV_CHECK(ptr_ai_orig, "ptr_ai_orig");
    if (agent->getClan() == ptr_ai_orig->getClan())
        return true;
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmintelligence", ptr_ai_orig->GetName());
    static_cast<ZRV_PRM_Parameters*>(object)->setParam(ZRV_PRM_Parameters::P_CLAN, ZRV_DT_Parameter(agent->getClan()));
    return true;
}
