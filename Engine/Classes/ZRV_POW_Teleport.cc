/*
 * Starting the power spends the capsule, spawns the effect and sets a pending flag, while the
 * collecting waits for the next update() that finds the record running. That update calls pull()
 * once, which picks up the ammunition in range and then raises each stock to a target. Once the
 * record has stopped or the power is disabled, update() removes the effect instead.
 */
#include "ZRV_POW_Teleport.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_World.h"
#include "rpgcore/RPG_Zorvan.h"
#include <algorithm>

ZRV_POW_Teleport::ZRV_POW_Teleport() : ZRV_POW_ZorvanPower(TELEPORT) {}

ZRV_POW_Teleport::~ZRV_POW_Teleport() = default;

bool ZRV_POW_Teleport::init(ZRV_PRM_Creator*)
{
    return initCreators();
}

void ZRV_POW_Teleport::start()
{
    // A start while running or without a capsule ends here, so it neither replays the sound nor
    // queues another pull.
    if (!startWithNewEffect())
        return;
    playSound(getEffect(), nullptr);
    m_b_pending = true;
}

void ZRV_POW_Teleport::update(float)
{
    if (isRunning() && isEnabled()) {
        if (m_b_pending)
            pull();
        return;
    }
    if (hasEffect())
        removeEffect();
}

// The record's start already raised each stock to its floor; what the
// power-ups bring comes on top, and the floor is added once more.
void ZRV_POW_Teleport::pull()
{
    m_b_pending = false;
    ZRV_GO_Hero* hero = getHero();
    ZRV_CHECK(hero->isRole(), "m_ref_zorvan->isRole()");
    auto* hero_role = static_cast<ZRV_RPG_Agent*>(hero->getRoleAgent());
    RPG_Zorvan* record = heroRecord();
    ZRV_Level* my_level = level();
    if (!record || !my_level || !my_level->getRPGSpace())
        return;
    int before[RPG_ZORVAN_GUNS];
    // The counts are taken before any pick-up, because the targets below build on them.
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
        before[type] = record->getAmmo(type);
    const RPG_Power* power = getRPGPower();
    m_arr_agents.Reset();
    my_level->getRPGSpace()->getWorld()->collectAgents(record->getPosition(), power->getTeleportRange(getLevel()),
                                                       m_arr_agents, record);
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    for (RPG_Agent* agent : m_arr_agents) {
        if (agent->getType() != RPG_Agent::POWERUP ||
            static_cast<RPG_PowerUp*>(agent)->getPowerUpType() != RPG_PowerUp::AMMO)
            continue;
        ZRV_RPG_Agent* powerup = ZRV_RPG_Agent::of(agent);
        ZRV_GO_GameObject* object = powerup ? powerup->getGameObject() : nullptr;
        if (!object)
            continue;
        server->pickObject(hero_role, powerup);
        my_level->addZombie(object);
    }
    m_arr_agents.Reset();
    const float minimum = power->getTeleportMinimum(getLevel());
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++) {
        const int maximum = record->getMaxAmmo(type);
        // Pick-ups count towards the target instead of raising it. With a maximum of 100, a
        // minimum of 0.25 and 30 before, the target is min(25 + 30, 100) = 55; a stock of 40 after
        // the pick-ups gets 15 more, one of 60 is left alone.
        const int target = std::min(int(minimum * float(maximum)) + before[type], maximum);
        if (record->getAmmo(type) < target)
            record->addAmmo(type, target - record->getAmmo(type));
    }
}
