/*
 * Links a game object to its agent in the role-playing world and saves that agent's state when it
 * differs from the tables. setup() must run first, since the other methods work on the references
 * it stores. Positions flow one way, from object to agent, in synchronize(). For saving,
 * storeState() asks isChanged(), which walks the agent and its sub-agents, and then writeState()
 * walks the same tree and lets ZRV_RPG_RoleKeys write the keys.
 */
#include "ZRV_RPG_Agent.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_RoleKeys.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"

ZRV_RPG_Agent::~ZRV_RPG_Agent()
{
    RPG_Agent* agent = getAgent();
    // The agent may already be gone or be in no world; then there is nothing to remove.
    if (agent && agent->getWorld())
        agent->getWorld()->removeAgent(agent);
}

void ZRV_RPG_Agent::setup(ZRV_RPG_Space* space, RPG_Agent* agent, ZRV_PRM_Role* role_params)
{
    m_ref_space = space;
    m_ref_agent = agent;
    m_ref_role_params = role_params;
    // The way back from the role-playing agent, which of() relies on for its cast.
    agent->setUserData(this);
}

RPG_Agent* ZRV_RPG_Agent::getAgent() const
{
    return m_ref_agent.get_unsafe();
}

ZRV_RPG_Space* ZRV_RPG_Agent::getSpace() const
{
    return m_ref_space.get_unsafe();
}

ZRV_PRM_Role* ZRV_RPG_Agent::getRoleParams() const
{
    return m_ref_role_params.get_unsafe();
}

ZRV_RPG_Agent* ZRV_RPG_Agent::of(const RPG_Agent* agent)
{
    return agent ? static_cast<ZRV_RPG_Agent*>(agent->getUserData()) : nullptr;
}

void ZRV_RPG_Agent::synchronize()
{
    if (RPG_Agent* agent = getAgent())
        agent->setPosition(gameObject()->getPosition());
}

// An actor with guns writes its blocks inside a list named as its prototype's.
bool ZRV_RPG_Agent::storeState()
{
    ZRV_PRM_Parameters* prototype_params = gameObject()->getPrototype()->getRoleParams();
    ZRV_CHECK(prototype_params, "ptr_params_orig");
    // An unchanged object writes nothing, so it takes its values from the tables again.
    if (!isChanged())
        return true;
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* parent = ks->GetCwd();
    if (prototype_params->isContainer())
        parent = ks->NewNoFail("zrvprmrole", prototype_params->GetName());
    // writeState() creates its blocks by bare name in the current directory, so this decides where
    // they land; the guard lasts until the return.
    nCwdGuard guard(parent);
    writeState();
    return true;
}

void ZRV_RPG_Agent::writeState() const
{
    auto* block = static_cast<ZRV_PRM_Parameters*>(nKernelServer::Instance()->NewNoFail("zrvprmrole", getRoleParams()->GetName()));
    ZRV_RPG_RoleKeys::write(getAgent(), *getRoleParams(), block);
    // Sub-agents are written whether or not they changed, and into the same directory as this
    // block. An actor with two guns, one of them fired, gives three blocks side by side.
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("zrvrpgagent"))
            static_cast<ZRV_RPG_Agent*>(child)->writeState();
}

bool ZRV_RPG_Agent::isChanged() const
{
    if (isOwnChanged())
        return true;
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("zrvrpgagent") && static_cast<ZRV_RPG_Agent*>(child)->isChanged())
            return true;
    return false;
}

// Blocked hands, active hands other than the right upper one alone, or a
// selected power.
bool ZRV_RPG_Agent::heroHandsChanged() const
{
    // Sub-agents have no game object, so null is a normal case here.
    const ZRV_GO_GameObject* object = getGameObject();
    if (!object || !object->IsA("zrvgohero"))
        return false;
    const auto* hero = static_cast<const ZRV_GO_Hero*>(object);
    return hero->getHandMask(true) != 0 || hero->getHandMask(false) != (1 << ZRV_ZorvanHand::RU) ||
           hero->getSelectedPower() != ZRV_POW_ZorvanPower::NONE;
}

// Against the tables, by the table ID of the agent's role block.
bool ZRV_RPG_Agent::isOwnChanged() const
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    const ZRV_DT_String& id = getRoleParams()->getPrototypeName();
    const RPG_Agent* agent = getAgent();
    switch (agent->getType()) {
    case RPG_Agent::CHARACTER: {
        const RPG_Character* c = static_cast<const RPG_Character*>(agent);
        // Without a table row there is nothing to compare with, so the actor counts as changed.
        if (!server->isActor(id))
            return true;
        const ZRV_RPG_ActorInfo& info = server->getActorInfo(id);
        return c->getHealth() != info.health || c->getClan() != info.clan || c->getItemsNumber() > 0;
    }
    case RPG_Agent::ZORVAN: {
        const RPG_Zorvan* z = static_cast<const RPG_Zorvan*>(agent);
        // The hero's health is compared with the table, and the rest with an untouched hero: no
        // items, bonus, energy, capsules, ammunition or gadgets, and each power at level -1.
        bool changed = z->getHealth() != server->getZorvanCharacteristics().health || z->getItemsNumber() > 0 ||
                       z->getAttackBonus() != 0 || z->getEnergy() != 0 || z->getCapsules() != 0;
        for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
            changed = changed || z->getAmmo(type) != 0;
        for (int c = 0; c < RPG_ZORVAN_GADGET_CLASSES; c++)
            changed = changed || z->getGadgets(c) != 0;
        for (int index = 0; index < RPG_POWER_NUMBER; index++)
            changed = changed || z->getPower(index)->getLevel() != -1;
        return changed || heroHandsChanged();
    }
    case RPG_Agent::GUN: {
        const RPG_Gun* gun = static_cast<const RPG_Gun*>(agent);
        if (!server->isGun(id))
            return true;
        // A gun at its table ammunition still counts as changed if it is of the projectile type
        // and has an owner, because the owner is saved too.
        return gun->getAmmo() != server->getGunInfo(id).ammo ||
               (gun->getGunType() == ZRV_RPG_Server::G_PROJECTILE && gun->getOwner());
    }
    // The owner is the one thing saved for a projectile.
    case RPG_Agent::PROJECTILE: return agent->getOwner() != nullptr;
    default: return false;
    }
}
