// The role-playing agents of a level's objects: made from role blocks,
// filled from the server's tables and the blocks' role keys, linked to
// their game objects, and owners resolved by name.
#include "ZRV_RPG_Space.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_RoleKeys.h"
#include "ZRV_RPG_Server.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Explosion.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUN_Gun.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_PowerAttack.h"
#include "rpgcore/RPG_PowerRegeneration.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_PowerSpeed.h"
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_PowerTeleport.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_PowerValues.h"
#include "rpgcore/RPG_Projectile.h"
#include "rpgcore/RPG_UsePoint.h"
#include "rpgcore/RPG_Zorvan.h"

namespace {

// Ties the role word of a block to an agent type. createAgent reads the kind only when the type is
// USEPOINT, so the 0 in the other rows has no effect.
struct RoleType
{
    const char* word;
    int type;
    int kind;  // of a use point
};

// Three words make the same agent type and differ only in kind: "trigger" gives a USEPOINT agent
// with KIND_TRIGGER, "plant" one with KIND_PLANT.
const RoleType ROLE_TYPES[] = {
    {"explosion", RPG_Agent::EXPLOSION, 0},
    {"projectile", RPG_Agent::PROJECTILE, 0},
    {"powerup", RPG_Agent::POWERUP, 0},
    {"gun", RPG_Agent::GUN, 0},
    {"character", RPG_Agent::CHARACTER, 0},
    {"item", RPG_Agent::ITEM, 0},
    {"usepoint", RPG_Agent::USEPOINT, RPG_UsePoint::KIND_USEPOINT},
    {"trigger", RPG_Agent::USEPOINT, RPG_UsePoint::KIND_TRIGGER},
    {"plant", RPG_Agent::USEPOINT, RPG_UsePoint::KIND_PLANT},
    {"zorvan", RPG_Agent::ZORVAN, 0},
};

// The match is exact and the result refers into the static table, so it stays valid. Nothing is
// returned after n_error, so the function relies on that call not coming back.
const RoleType& roleType(const ZRV_DT_String& word)
{
    for (const RoleType& role : ROLE_TYPES)
        if (word == role.word)
            return role;
    n_error("Unknown role type \"%s\"!\n", word.Get());
}

// Both passes over a role list use this test: createMainAgent takes the first match and
// createSubAgents skips all matches, so a second main role in one list gets no agent.
bool isMainRole(const ZRV_PRM_Role* role)
{
    return role->getRoleType() == "character" || role->getRoleType() == "zorvan";
}

// Copies the characteristics field by field. The hero starts with full health.
void fillHero(RPG_Zorvan* z, const ZRV_RPG_ZorvanCharacteristics& c)
{
    z->setMaxHealth(c.health);
    z->setHealth(c.health);
    z->setClan(c.clan);
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
        z->setMaxAmmo(type, c.max_ammo[type]);
    for (int level = 0; level < ZRV_RPG_ZorvanCharacteristics::LEVELS; level++) {
        z->setCapsuleHolders(level, c.capsule_holders[level]);
        z->setAttackBonusValue(level, c.attack_bonus[level]);
        // The tables are indexed by power and then level, while the setters are called on the
        // power with the level first: durations[2][1] becomes the duration of power 2 at level 1.
        for (int index = 0; index < RPG_POWER_NUMBER; index++) {
            z->getPower(index)->setDuration(level, c.durations[index][level]);
            z->getPower(index)->setString(level, c.power_texts[index][level]);
        }
        z->getSpeedPower()->setSpeedFactor(level, c.speed_factors[level]);
        z->getTelekinesisPower()->setValue(level, c.telekinesis_values[level]);
        z->getCloakingPower()->setValue(level, c.cloaking_factors[level]);
        z->getShieldPower()->setShieldAbsorption(level, c.shield_absorption[level]);
        z->getTeleportPower()->setTeleportRange(level, c.teleport_range[level]);
        z->getTeleportPower()->setTeleportMinimum(level, c.teleport_minimum[level]);
        z->getAttackPower()->setAttackExplosionId(level, c.attack_explosions[level]);
        z->getRegenerationPower()->setHealthPerSecond(level, c.regeneration[level]);
        z->getStopTimePower()->setStopTimeRange(level, c.stop_time_range[level]);
    }
}

}  // namespace

// When a source is given, its block is the one used and the prototype is not asked here. The block
// must exist either way; an object without a role has one marked as removed.
void ZRV_RPG_Space::addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source)
{
    ZRV_PRM_Parameters* params = source ? source->getRoleParams() : obj->getPrototype()->getRoleParams();
    ZRV_CHECK(params, "ptr_role_params");
    if (params->isRemoved())
        return;
    // New agents are created under the current directory of the kernel, so the guard has to stay
    // alive until createAgents is done.
    nCwdGuard guard(getAgentsNode());
    createAgents(obj, static_cast<ZRV_PRM_Role*>(params));
    // Counts one for each object, not for each agent: an actor with two gun blocks gets three
    // agents but adds 1 here, and removeGameObject takes 1 off.
    incAgentsNumber();
}

// Only an actor has a list of role blocks: its own and its guns'.
void ZRV_RPG_Space::createAgents(ZRV_GO_GameObject* obj, ZRV_PRM_Role* role_params)
{
    ZRV_RPG_Agent* agent;
    if (role_params->isContainer()) {
        const bool actor = obj->getType() == ZRV_GO_GameObject::ACTOR || obj->getType() == ZRV_GO_GameObject::HERO;
        n_assert2(actor, "Only actor is allowed to have more then one rpg parameters!");
        // The main agent has to exist before the others, which are created beneath it and take it
        // as owner. It is also the one that linkAgent ties to the object.
        agent = createMainAgent(role_params, obj->GetName());
        createSubAgents(obj, role_params, agent);
    } else {
        agent = createAgent(role_params, obj->GetName());
    }
    linkAgent(agent, obj);
}

// The first main role in list order wins, and its agent is named after the object, not after the
// block. A list without a main role ends in the failed assertion.
ZRV_RPG_Agent* ZRV_RPG_Space::createMainAgent(ZRV_PRM_Role* container, const char* name)
{
    for (nRoot* child = container->GetHead(); child; child = child->GetSucc()) {
        ZRV_PRM_Role* role = static_cast<ZRV_PRM_Role*>(child);
        if (isMainRole(role))
            return createAgent(role, name);
    }
    n_assert_failed("ptr_main_agent", __FILE__, __LINE__, nullptr);
}

// A gun of the list is the gun that the actor's holder of that name holds,
// and the actor owns it.
void ZRV_RPG_Space::createSubAgents(ZRV_GO_GameObject* obj, ZRV_PRM_Role* container, ZRV_RPG_Agent* main_agent)
{
    // Makes the sub-agents children of the main agent; removeGameObject releases only the main
    // one.
    nCwdGuard guard(main_agent);
    ZRV_GO_Actor* actor = dynamic_cast<ZRV_GO_Actor*>(obj);
    for (nRoot* child = container->GetHead(); child; child = child->GetSucc()) {
        ZRV_PRM_Role* role = static_cast<ZRV_PRM_Role*>(child);
        if (isMainRole(role))
            continue;
        ZRV_RPG_Agent* sub_agent = createAgent(role, role->GetName());
        // Other kinds of sub-agent are still created and stay under the main agent, but get
        // neither an owner nor a gun here.
        if (sub_agent->getAgent()->getType() != RPG_Agent::GUN)
            continue;
        const ZRV_GO_ActorHolder* gun = nullptr;
        // The loop ends at the first holder whose held name equals the name of the block. A gun
        // block that no holder names fails the check below.
        for (int i = 0; actor && i < actor->getHoldersNumber() && !gun; i++)
            if (actor->getHolder(i).held_name == role->GetName())
                gun = &actor->getHolder(i);
        ZRV_CHECK(gun, "ptr_gun");
        sub_agent->getAgent()->setOwner(main_agent->getAgent());
        // A holder can match by name and have no gun object; its agent then has an owner but is
        // attached to no gun.
        if (gun->gun)
            gun->gun->setRoleAgent(sub_agent);
    }
}

ZRV_RPG_Agent* ZRV_RPG_Space::createAgent(ZRV_PRM_Role* role_params, const char* name)
{
    const RoleType& role = roleType(role_params->getRoleType());
    RPG_Agent* agent = m_world.createAgent(role.type);
    if (role.type == RPG_Agent::USEPOINT)
        static_cast<RPG_UsePoint*>(agent)->setKind(role.kind);
    // The order matters. Table values go in first so that the role keys of the block can override
    // them, and counting comes last because it asks isNonEnemy, which has to see the finished
    // character.
    fillFromTables(role_params, agent);
    ZRV_RPG_RoleKeys::read(*role_params, agent, this);
    countCharacter(agent);
    ZRV_RPG_Agent* own = static_cast<ZRV_RPG_Agent*>(nKernelServer::Instance()->NewNoFail("zrvrpgagent", name));
    ZRV_PRM_Parameters* original = role_params->getOriginal();
    // The agent is set up with the block that getOriginal names, and with the given block only
    // when there is none.
    own->setup(this, agent, original ? static_cast<ZRV_PRM_Role*>(original) : role_params);
    return own;
}

// Rows the tables lack leave the agent's defaults.
void ZRV_RPG_Space::fillFromTables(const ZRV_PRM_Role* role_params, RPG_Agent* agent) const
{
    // Rows are looked up by the prototype name of the block, and each getter is called only after
    // its test has found the row.
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    const ZRV_DT_String& id = role_params->getPrototypeName();
    switch (agent->getType()) {
    case RPG_Agent::CHARACTER:
        if (server->isActor(id)) {
            const ZRV_RPG_ActorInfo& info = server->getActorInfo(id);
            RPG_Character* c = static_cast<RPG_Character*>(agent);
            c->setMaxHealth(info.health);
            c->setHealth(info.health);
            c->setClan(info.clan);
            c->setMerchant(info.merchant);
            c->setDialog(info.dialog);
        }
        break;
    // There is one set of hero characteristics, so no name is looked up.
    case RPG_Agent::ZORVAN: fillHero(static_cast<RPG_Zorvan*>(agent), server->getZorvanCharacteristics()); break;
    case RPG_Agent::GUN:
        if (server->isGun(id)) {
            const ZRV_RPG_GunInfo& info = server->getGunInfo(id);
            RPG_Gun* gun = static_cast<RPG_Gun*>(agent);
            gun->setGunType(info.gun_type);
            gun->setAttack(info.attack);
            // A gun starts full: a row with ammo 30 gives a maximum of 30 and 30 loaded.
            gun->setMaxAmmo(info.ammo);
            gun->setAmmo(info.ammo);
        }
        break;
    case RPG_Agent::EXPLOSION:
        if (server->isExplosion(id)) {
            const ZRV_RPG_ExplosionInfo& info = server->getExplosionInfo(id);
            static_cast<RPG_Explosion*>(agent)->setAttack(info.attack);
            static_cast<RPG_Explosion*>(agent)->setRadius(info.radius);
        }
        break;
    case RPG_Agent::PROJECTILE:
        if (server->isProjectile(id)) {
            const ZRV_RPG_ProjectileInfo& info = server->getProjectileInfo(id);
            static_cast<RPG_Projectile*>(agent)->setAttack(info.attack);
            static_cast<RPG_Projectile*>(agent)->setVelocity(info.velocity);
        }
        break;
    case RPG_Agent::POWERUP:
        if (server->isPowerUp(id)) {
            const ZRV_RPG_PowerUpInfo& info = server->getPowerUpInfo(id);
            RPG_PowerUp* powerup = static_cast<RPG_PowerUp*>(agent);
            powerup->setPowerUpType(info.powerup_type);
            // The subtype of the row is passed on for ammo and gadgets only; with other types it
            // is ignored.
            if (info.powerup_type == RPG_PowerUp::AMMO || info.powerup_type == RPG_PowerUp::GADGET)
                powerup->setSubtype(info.subtype);
            powerup->setAmount(info.amount);
        }
        break;
    // Items and use points take nothing from the tables and depend on their role keys alone.
    default: break;
    }
}

// Merchants and characters with a dialog are no enemies.
void ZRV_RPG_Space::countCharacter(const RPG_Agent* agent)
{
    // The hero has type ZORVAN, not CHARACTER, so he enters none of the counters.
    if (agent->getType() != RPG_Agent::CHARACTER)
        return;
    if (static_cast<const RPG_Character*>(agent)->isNonEnemy()) {
        m_i_non_enemies++;
        return;
    }
    // Both counters rise together, but removeGameObject lowers only the living one: three enemies
    // added and one removed leave 2 living out of 3.
    m_i_living_enemies++;
    m_i_enemies++;
}

// Ties agent and object in both directions, so each can be reached from the other, and places the
// agent where the object stands.
void ZRV_RPG_Space::linkAgent(ZRV_RPG_Agent* agent, ZRV_GO_GameObject* obj)
{
    agent->setGameObject(obj);
    agent->getAgent()->setPosition(obj->getPosition());
    obj->setAgent(ZRV_GO_GameObject::ROLE, agent);
    // The behaviour of a gun object keeps its own link to the agent, as the guns held by an actor
    // do in createSubAgents.
    if (obj->getType() == ZRV_GO_GameObject::GUN)
        static_cast<ZRV_GO_Gun*>(obj)->getBehaviour()->setRoleAgent(agent);
    // Both tests are needed for the two casts: a hero object may carry a plain "character" role,
    // which has no powers to link.
    if (obj->getType() == ZRV_GO_GameObject::HERO && agent->getAgent()->getType() == RPG_Agent::ZORVAN)
        static_cast<ZRV_GO_Hero*>(obj)->linkPowerRecords(static_cast<RPG_Zorvan*>(agent->getAgent()));
}

void ZRV_RPG_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_RPG_Agent* agent = static_cast<ZRV_RPG_Agent*>(obj->getRoleAgent());
    if (!agent)
        return;
    const RPG_Agent* rpg = agent->getAgent();
    // Uses the same conditions as countCharacter, so that merchants, characters with a dialog and
    // the hero leave the living count alone.
    if (rpg && rpg->getType() == RPG_Agent::CHARACTER && !static_cast<const RPG_Character*>(rpg)->isNonEnemy())
        m_i_living_enemies--;
    decAgentsNumber();
    // The link is cleared before the reference is given up, so the object does not keep a pointer
    // to a released agent.
    obj->setAgent(ZRV_GO_GameObject::ROLE, nullptr);
    agent->Release();
}

// Only stores the name, because the owner may be added to the level after the agent that names it.
void ZRV_RPG_Space::requestOwner(RPG_Agent* agent, const ZRV_DT_String& owner_name)
{
    OwnerRequest& request = m_arr_owner_requests.Append(OwnerRequest());
    request.agent = agent;
    request.owner_name = owner_name;
}

// Owners are looked for among the objects of this space's level; names
// that match no character are dropped.
void ZRV_RPG_Space::resolveOwners()
{
    ZRV_Level* level = GetParent() && GetParent()->IsA("zrvlevel") ? static_cast<ZRV_Level*>(GetParent()) : nullptr;
    for (const OwnerRequest& request : m_arr_owner_requests) {
        // The reference yields null when the agent has gone since the request; such a request is
        // skipped.
        RPG_Agent* agent = request.agent.get_unsafe();
        ZRV_GO_GameObject* owner = agent && level ? level->findGameObject(request.owner_name) : nullptr;
        const ZRV_RPG_Agent* role = owner ? static_cast<ZRV_RPG_Agent*>(owner->getRoleAgent()) : nullptr;
        if (role && role->getAgent() && role->getAgent()->isCharacter())
            m_world.pickUp(role->getAgent(), agent);
    }
    // Each request gets one try. The list is emptied even when no level was found, so an unmatched
    // name is not looked for again.
    m_arr_owner_requests.Reset();
}
