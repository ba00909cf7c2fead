// The hero's nine powers: their making, updates and records, the power keys
// and the selected power.
#include "ZRV_GO_Hero.h"
#include "ZRV_POW_Cloaking.h"
#include "ZRV_POW_MentalAttack.h"
#include "ZRV_POW_Puppet.h"
#include "ZRV_POW_Regeneration.h"
#include "ZRV_POW_Shield.h"
#include "ZRV_POW_Speed.h"
#include "ZRV_POW_StopTime.h"
#include "ZRV_POW_Telekinesis.h"
#include "ZRV_POW_Teleport.h"
#include "ZRV_PRM_Role.h"
#include "input/ninputserver.h"
#include "rpgcore/RPG_Zorvan.h"

// The order is a contract: the same index picks the role key, the record in linkPowerRecords and
// the "spec1" to "spec9" key. A power moved here must move in all of those.
ZRV_GO_Hero::PowerArray ZRV_GO_Hero::createPowers(ZRV_GO_Hero* hero)
{
    PowerArray powers = {std::make_unique<ZRV_POW_Speed>(),       std::make_unique<ZRV_POW_Telekinesis>(),
                         std::make_unique<ZRV_POW_Cloaking>(),    std::make_unique<ZRV_POW_Shield>(),
                         std::make_unique<ZRV_POW_Teleport>(),    std::make_unique<ZRV_POW_MentalAttack>(),
                         std::make_unique<ZRV_POW_StopTime>(),    std::make_unique<ZRV_POW_Puppet>(),
                         std::make_unique<ZRV_POW_Regeneration>()};
    for (auto& power : powers)
        power->setGameObject(hero);
    return powers;
}

// Any index outside the array gives null, NONE included, which powerLevel turns into -1.
ZRV_POW_ZorvanPower* ZRV_GO_Hero::getPower(int index) const
{
    return index >= 0 && index < ZRV_POW_ZorvanPower::NUMBER ? m_arr_powers[index].get() : nullptr;
}

// The first ";"-separated part of a power's key is its level; -1 or no
// key is a power not owned.
static bool ownsPower(const ZRV_PRM_Role* role, int index)
{
    const ZRV_DT_String* value = role->findProperty(ZRV_DT_String(ZRV_POW_ZorvanPower::roleKey(index)));
    return value && value->AsInt() >= 0;
}

void ZRV_GO_Hero::initPowers(ZRV_PRM_Creator* creator)
{
    for (auto& power : m_arr_powers)
        power->init(creator);
    const ZRV_PRM_Role* role = ZRV_POW_ZorvanPower::findRoleParams(creator);
    if (!role)
        return;
    if (const ZRV_DT_String* selected = role->findProperty(ZRV_DT_String("selpower"))) {
        const int index = selected->AsInt();
        // Ownership is read from the role block and not through powerLevel, so this choice does
        // not depend on linkPowerRecords having run.
        if (index >= 0 && index < ZRV_POW_ZorvanPower::NUMBER && ownsPower(role, index))
            m_i_selected_power = index;
        else
            n_printf("ZRV_GO_Hero: Selected power '%s' is not owned.\n", selected->Get());
    }
    // Without a valid "selpower" the owned power with the lowest index is taken. The loop ends as
    // soon as one is selected; with none owned, the selection stays NONE.
    for (int index = 0; index < ZRV_POW_ZorvanPower::NUMBER && m_i_selected_power == ZRV_POW_ZorvanPower::NONE; index++)
        if (ownsPower(role, index))
            m_i_selected_power = index;
}

void ZRV_GO_Hero::updatePowers(float dt)
{
    for (auto& power : m_arr_powers)
        power->update(dt);
}

void ZRV_GO_Hero::stopPowers()
{
    for (auto& power : m_arr_powers)
        power->stop();
}

// A null record unlinks every power.
void ZRV_GO_Hero::linkPowerRecords(RPG_Zorvan* record)
{
    for (int index = 0; index < ZRV_POW_ZorvanPower::NUMBER; index++)
        m_arr_powers[index]->setRPGPower(record ? record->getPower(index) : nullptr);
}

int ZRV_GO_Hero::powerLevel(int index) const
{
    const ZRV_POW_ZorvanPower* power = getPower(index);
    return power ? power->getLevel() : -1;
}

// A held key starts the power once; the selection steps over powers not owned.
void ZRV_GO_Hero::handlePowerInput()
{
    nInputServer* input = nInputServer::Instance();
    // Without a selected power the stepping and number keys are ignored too.
    if (!input || m_i_selected_power == ZRV_POW_ZorvanPower::NONE)
        return;
    if (input->GetButton("spec")) {
        // m_b_power_key remembers the key from the last frame, so only the change from up to down
        // starts the power. If the selection changes while the key is held, the new power waits
        // for a release and a new press.
        if (!m_b_power_key)
            m_arr_powers[m_i_selected_power]->start();
        m_b_power_key = true;
    } else {
        m_b_power_key = false;
    }
    const int count = ZRV_POW_ZorvanPower::NUMBER;
    const int step = input->GetButton("snext") ? 1 : input->GetButton("sprev") ? -1 : 0;
    if (step != 0) {
        int index = m_i_selected_power;
        for (int i = 0; i < count; i++) {
            // Adding count keeps the left side of % from going negative: from index 0 a step of -1
            // gives (0 - 1 + 9) % 9 = 8. After count steps the index is back where it began, so a
            // sole owned power stays selected.
            index = (index + step + count) % count;
            if (powerLevel(index) >= 0)
                break;
        }
        m_i_selected_power = index;
        // Stepping wins over the number keys in the same frame.
        return;
    }
    static const char* const keys[count] = {"spec1", "spec2", "spec3", "spec4", "spec5",
                                            "spec6", "spec7", "spec8", "spec9"};
    // Of several number keys held together, the lowest whose power is owned wins.
    for (int index = 0; index < count; index++)
        if (input->GetButton(keys[index]) && powerLevel(index) >= 0) {
            m_i_selected_power = index;
            return;
        }
}
