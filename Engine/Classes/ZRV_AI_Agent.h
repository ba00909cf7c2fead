#ifndef ZRV_AI_AGENT_H
#define ZRV_AI_AGENT_H
// A game object's agent in the AI world: copies the object's pose into its
// entity and, at saving, writes a changed clan into the object's creator.
#include "ZRV_Agent.h"

class AI_Agent;
class AI_Entity;

class ZRV_AI_Agent : public ZRV_Agent
{
public:
    ZRV_AI_Agent() = default;

    // Adopts one reference on the entity, dropped when the agent dies.
    void setEntity(AI_Entity* entity);
    AI_Entity* getEntity() const { return m_ptr_entity; }
    // The entity as an intelligent agent, null for obstacles and plain entities.
    AI_Agent* getAIAgent() const;
    // The game object of an entity that an AI space made, or null.
    static ZRV_GO_GameObject* gameObjectOf(const AI_Entity* entity);

    void synchronize() override;
    bool storeState() override;

protected:
    // Detaches and releases the entity.
    ~ZRV_AI_Agent() override;

private:
    AI_Entity* m_ptr_entity = nullptr;
};

bool zrvaiagent_init(nClass* cl, nKernelServer* ks);

#endif
