// What scripts read and set on the hero's role-playing record.
#include "ZRV_GO_Hero.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cstdlib>

namespace {

// A value without leading digits reads as 0.
int intProperty(const ZRV_PRM_Role* role, const char* name, int fallback)
{
    // The fallback serves a missing key only. A key that is there but holds no number gives 0,
    // which for "active" means no hand at all.
    const ZRV_DT_String* value = role->findProperty(ZRV_DT_String(name));
    return value ? std::atoi(value->Get()) : fallback;
}

}  // namespace

// The hands that the block names active (hand "ru" alone without the key) and blocked.
void ZRV_GO_Hero::applyRoleParams(ZRV_PRM_Creator* creator)
{
    const ZRV_PRM_Role* role = ZRV_POW_ZorvanPower::findRoleParams(creator);
    // Unlike initPowers, which goes on without a role block, this requires one.
    n_assert2(role, "ptr_role_params");
    // Both values are bit masks with bit i for hand i, so 5 names hands 0 and 2.
    const int active = intProperty(role, "active", 1 << ZRV_ZorvanHand::RU);
    const int blocked = intProperty(role, "block", 0);
    for (int i = 0; i < ZRV_ZorvanHand::HANDS; i++) {
        if (active & (1 << i))
            m_hands[i].activate();
        // Clear bits change nothing: no hand is deactivated or unblocked here, so a second call
        // can only add to the first. A hand may be named in both masks and is then active and
        // blocked.
        if (blocked & (1 << i))
            m_hands[i].setBlocked(true);
    }
}

// The record accessors below all go through here. The type check must come before the cast, since
// a role agent may hold another kind of record. Without a role agent, an RPG agent or the right
// type the result is null; setters then do nothing and getters return a fixed default.
RPG_Zorvan* ZRV_GO_Hero::getRpgRecord() const
{
    auto* role = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    RPG_Agent* agent = role ? role->getAgent() : nullptr;
    return agent && agent->getType() == RPG_Agent::ZORVAN ? static_cast<RPG_Zorvan*>(agent) : nullptr;
}

bool ZRV_GO_Hero::hasItem(const ZRV_DT_String& item) const
{
    RPG_Zorvan* record = getRpgRecord();
    return record && record->hasItem(item);
}

void ZRV_GO_Hero::removeItem(const ZRV_DT_String& item)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->removeItem(item);
}

void ZRV_GO_Hero::setHealth(int health)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setHealth(health);
}

// The 0 for a missing record looks the same as a record whose health is 0, so callers cannot tell
// them apart.
int ZRV_GO_Hero::getHealth() const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getHealth() : 0;
}

// The script's gun name is translated by the role-playing server, and getAmmo uses the same
// translation, so both reach the same counter.
void ZRV_GO_Hero::setAmmo(const ZRV_DT_String& gun_type, int count)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setAmmo(ZRV_RPG_Server::getGunType(gun_type), count);
}

int ZRV_GO_Hero::getAmmo(const ZRV_DT_String& gun_type) const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getAmmo(ZRV_RPG_Server::getGunType(gun_type)) : 0;
}

// Names that are none of the nine powers have no record to set.
void ZRV_GO_Hero::setPowerLevel(const ZRV_DT_String& power, int level)
{
    RPG_Zorvan* record = getRpgRecord();
    if (!record)
        return;
    // The server turns the name into the index that the record's powers are stored under.
    RPG_Power* record_power = record->getPower(ZRV_RPG_Server::getPowerType(power));
    if (!record_power) {
        n_printf("ZRV_GO_Hero: No power '%s'.\n", power.Get());
        return;
    }
    record_power->setLevel(level);
}

// A missing record and an unknown name both read as -1, the same value that stands for a power not
// owned.
int ZRV_GO_Hero::getPowerLevel(const ZRV_DT_String& power) const
{
    RPG_Zorvan* record = getRpgRecord();
    RPG_Power* record_power = record ? record->getPower(ZRV_RPG_Server::getPowerType(power)) : nullptr;
    return record_power ? record_power->getLevel() : -1;
}

void ZRV_GO_Hero::setAttackBonusLevel(int level)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setAttackBonus(level);
}

int ZRV_GO_Hero::getAttackBonusLevel() const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getAttackBonus() : 0;
}

void ZRV_GO_Hero::setEnergyLevel(int level)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setEnergy(level);
}

int ZRV_GO_Hero::getEnergyLevel() const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getEnergy() : 0;
}

void ZRV_GO_Hero::setCapsules(int count)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setCapsules(count);
}

int ZRV_GO_Hero::getCapsules() const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getCapsules() : 0;
}

// As with ammunition, the class name is translated by the server in both the setter and the
// getter. The count replaces the old one and is not added to it.
void ZRV_GO_Hero::setGadgets(const ZRV_DT_String& gadget_class, int count)
{
    if (RPG_Zorvan* record = getRpgRecord())
        record->setGadgets(ZRV_RPG_Server::getGadgetClass(gadget_class), count);
}

int ZRV_GO_Hero::getGadgets(const ZRV_DT_String& gadget_class) const
{
    RPG_Zorvan* record = getRpgRecord();
    return record ? record->getGadgets(ZRV_RPG_Server::getGadgetClass(gadget_class)) : 0;
}
