/*
 * Applies the hero's own rules on top of the plain character: ammunition, gadgets, capsules, bonus
 * and powers. Incoming damage passes the shield, then cloaking, then the base class, while
 * outgoing gun damage gets the attack bonus. Power-ups arrive through applyPowerUp and end in the
 * add methods, which keep the stocks within their limits, whereas the plain setters store counts
 * as given. The power records are owned here and point back to the hero to mark it changed.
 */
#include "rpgcore/RPG_Zorvan.h"
#include "rpgcore/RPG_PowerAttack.h"
#include "rpgcore/RPG_PowerRegeneration.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_PowerSpeed.h"
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_PowerTeleport.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_PowerValues.h"
#include "rpgcore/RPG_Random.h"
#include "kernel/nlog.h"
#include <algorithm>

RPG_Zorvan::RPG_Zorvan() : RPG_Character(ZORVAN)
{
    std::fill(std::begin(m_max_ammo), std::end(m_max_ammo), 100);
    // Holders of the other levels stay 0 until setCapsuleHolders fills them, and addEnergy would
    // cap the capsules at that.
    m_capsule_holders.set(0, 10);
    // Each slot must hold the class that its typed getter casts to, since the cast is unchecked,
    // and no slot may stay empty because updatePowers calls them all.
    m_powers[RPG_Power::SPEED] = std::make_unique<RPG_PowerSpeed>(this);
    m_powers[RPG_Power::TELEKINESIS] = std::make_unique<RPG_PowerValues>(RPG_Power::TELEKINESIS, this);
    m_powers[RPG_Power::CLOAKING] = std::make_unique<RPG_PowerValues>(RPG_Power::CLOAKING, this);
    m_powers[RPG_Power::SHIELD] = std::make_unique<RPG_PowerShield>(this);
    m_powers[RPG_Power::TELEPORT] = std::make_unique<RPG_PowerTeleport>(this);
    m_powers[RPG_Power::ATTACK] = std::make_unique<RPG_PowerAttack>(this);
    m_powers[RPG_Power::STOPTIME] = std::make_unique<RPG_PowerStopTime>(this);
    m_powers[RPG_Power::PUPPET] = std::make_unique<RPG_Power>(RPG_Power::PUPPET, this);
    m_powers[RPG_Power::REGENERATION] = std::make_unique<RPG_PowerRegeneration>(this);
}

RPG_Zorvan::~RPG_Zorvan() = default;

// The order matters: 30 damage against a shield with 10 left lets 20 through, and a cloaking
// factor of 0.5 makes that 10. Cloaking first would leave only 5.
int RPG_Zorvan::damage(int amount)
{
    amount = getShieldPower()->absorb(amount);
    const RPG_PowerValues* cloaking = getCloakingPower();
    if (cloaking->isActive())
        amount = std::max(0, int(float(amount) * cloaking->getValue(cloaking->getLevel())));
    return RPG_Character::damage(amount);
}

void RPG_Zorvan::modifyDamage(int& damage)
{
    const float bonus = getAttackBonusValue(m_attack_bonus);
    // Damage 10 with a bonus of 0.25 gains 2. Damage 2 gains 0 after truncation, so the draw below
    // decides: int(2.5) is 2, which adds 1 in about two of ten cases.
    const int extra = int(float(damage) * bonus);
    if (extra != 0)
        damage += extra;
    else if (RPG_Random::next() % 10 < int(bonus * 10.0))
        damage += 1;  // a small bonus still shows now and then
}

int RPG_Zorvan::getAmmo(int type) const
{
    return isGunType(type) ? m_ammo[type] : -1;
}

void RPG_Zorvan::setAmmo(int type, int ammo)
{
    if (!isGunType(type))
        return;
    m_ammo[type] = ammo;
    setChanged(true);
}

void RPG_Zorvan::addAmmo(int type, int delta)
{
    // With 95 rounds and a maximum of 100, adding 10 gives 100 and the rest is lost. The clamp
    // needs a maximum of at least 0, which setMaxAmmo ensures.
    if (isGunType(type))
        setAmmo(type, std::clamp(m_ammo[type] + delta, 0, m_max_ammo[type]));
}

int RPG_Zorvan::getMaxAmmo(int type) const
{
    return isGunType(type) ? m_max_ammo[type] : -1;
}

// Lowering the maximum leaves the rounds already held; the next addAmmo cuts them to it.
void RPG_Zorvan::setMaxAmmo(int type, int ammo)
{
    if (isGunType(type))
        m_max_ammo[type] = std::max(ammo, 0);
}

int RPG_Zorvan::getGadgets(int gadgetClass) const
{
    return isGadgetClass(gadgetClass) ? m_gadgets[gadgetClass] : -1;
}

void RPG_Zorvan::setGadgets(int gadgetClass, int count)
{
    if (!isGadgetClass(gadgetClass))
        return;
    m_gadgets[gadgetClass] = count;
    setChanged(true);
}

void RPG_Zorvan::addGadgets(int gadgetClass, int delta)
{
    if (isGadgetClass(gadgetClass))
        setGadgets(gadgetClass, std::max(m_gadgets[gadgetClass] + delta, 0));
}

void RPG_Zorvan::setCapsules(int capsules)
{
    m_capsules = capsules;
    setChanged(true);
}

void RPG_Zorvan::addEnergy(int capsules)
{
    // At energy level 0 with the initial holder of 10, 8 capsules plus 5 give 10.
    setCapsules(std::min(m_capsules + capsules, getCapsuleHolders(m_energy)));
}

void RPG_Zorvan::consumeCapsules(int capsules)
{
    // The inner max keeps a negative count from adding capsules, the outer one stops at an empty
    // stock.
    setCapsules(std::max(m_capsules - std::max(capsules, 0), 0));
}

// A refused level changes neither the energy nor the changed flag. An accepted one moves the limit
// used by addEnergy but leaves the capsules as they are.
bool RPG_Zorvan::setEnergy(int level)
{
    if (!RPG_Power::isLevel(level)) {
        n_printf("RPG_Zorvan: energy level %d is out of range 0..3!\n", level);
        return false;
    }
    m_energy = level;
    setChanged(true);
    return true;
}

bool RPG_Zorvan::setAttackBonus(int level)
{
    if (!RPG_Power::isLevel(level)) {
        n_printf("RPG_Zorvan: attack-bonus level %d is out of range 0..3!\n", level);
        return false;
    }
    m_attack_bonus = level;
    setChanged(true);
    return true;
}

RPG_Power* RPG_Zorvan::getPower(int index) const
{
    return index >= 0 && index < RPG_POWER_NUMBER ? m_powers[index].get() : nullptr;
}

RPG_PowerSpeed* RPG_Zorvan::getSpeedPower() const
{
    return power<RPG_PowerSpeed>(RPG_Power::SPEED);
}

RPG_PowerValues* RPG_Zorvan::getTelekinesisPower() const
{
    return power<RPG_PowerValues>(RPG_Power::TELEKINESIS);
}

RPG_PowerValues* RPG_Zorvan::getCloakingPower() const
{
    return power<RPG_PowerValues>(RPG_Power::CLOAKING);
}

RPG_PowerShield* RPG_Zorvan::getShieldPower() const
{
    return power<RPG_PowerShield>(RPG_Power::SHIELD);
}

RPG_PowerTeleport* RPG_Zorvan::getTeleportPower() const
{
    return power<RPG_PowerTeleport>(RPG_Power::TELEPORT);
}

RPG_PowerAttack* RPG_Zorvan::getAttackPower() const
{
    return power<RPG_PowerAttack>(RPG_Power::ATTACK);
}

RPG_PowerStopTime* RPG_Zorvan::getStopTimePower() const
{
    return power<RPG_PowerStopTime>(RPG_Power::STOPTIME);
}

RPG_PowerRegeneration* RPG_Zorvan::getRegenerationPower() const
{
    return power<RPG_PowerRegeneration>(RPG_Power::REGENERATION);
}

// Stopped powers are updated too, which stop time relies on: after setInactive it releases its
// victims in the next update.
void RPG_Zorvan::updatePowers(double frameTime)
{
    for (const std::unique_ptr<RPG_Power>& record : m_powers)
        record->update(frameTime);
}

// Does not ask canUsePowerUp, so a caller that wants to spare a useless power-up must ask first.
// An unknown type has no effect.
void RPG_Zorvan::applyPowerUp(const RPG_PowerUp& powerUp)
{
    switch (powerUp.getPowerUpType()) {
    case RPG_PowerUp::AMMO:
        addAmmo(powerUp.getSubtype(), powerUp.getAmount());
        break;
    case RPG_PowerUp::MEDIKIT:
        addHealth(powerUp.getAmount());
        break;
    case RPG_PowerUp::GADGET:
        addGadgets(powerUp.getSubtype(), powerUp.getAmount());
        break;
    case RPG_PowerUp::ENERGY:
        addEnergy(powerUp.getAmount());
        break;
    default:
        break;
    }
}

// Answers whether the power-up would still add something: full ammunition, health or capsules
// refuse it, while gadgets have no upper limit and are accepted.
bool RPG_Zorvan::canUsePowerUp(const RPG_PowerUp& powerUp) const
{
    const int subtype = powerUp.getSubtype();
    switch (powerUp.getPowerUpType()) {
    case RPG_PowerUp::AMMO:
        return isGunType(subtype) && m_ammo[subtype] < m_max_ammo[subtype];
    case RPG_PowerUp::MEDIKIT:
        return getHealth() < getMaxHealth();
    case RPG_PowerUp::GADGET:
        return true;
    case RPG_PowerUp::ENERGY:
        return m_capsules < getCapsuleHolders(m_energy);
    default:
        return false;
    }
}
