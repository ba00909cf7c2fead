#ifndef RPG_ZORVAN_H
#define RPG_ZORVAN_H
// The hero's role record: a character with ammunition for the eight hero gun
// types, capsules of energy, gadgets, an attack bonus and the nine power
// records. Every setter sets the changed flag unless it says otherwise.
#include "rpgcore/RPG_Character.h"
#include "rpgcore/RPG_Levels.h"
#include "rpgcore/RPG_Power.h"
#include <memory>

class RPG_PowerUp;
class RPG_PowerSpeed;
class RPG_PowerValues;
class RPG_PowerShield;
class RPG_PowerTeleport;
class RPG_PowerAttack;
class RPG_PowerStopTime;
class RPG_PowerRegeneration;

constexpr int RPG_ZORVAN_GUNS = 8;
constexpr int RPG_ZORVAN_GADGET_CLASSES = 3;

class RPG_Zorvan : public RPG_Character
{
public:
    RPG_Zorvan();

    // Through the running shield and cloaking first.
    int damage(int amount) override;
    // The attack bonus.
    void modifyDamage(int& damage) override;

    // Gun types 0..7; -1 from the getters and nothing from the setters otherwise.
    int getAmmo(int type) const;
    void setAmmo(int type, int ammo);
    // Within 0 and the maximum.
    void addAmmo(int type, int delta);
    int getMaxAmmo(int type) const;
    // Never below 0; the changed flag stays.
    void setMaxAmmo(int type, int ammo);

    // Gadget classes 0 trash, 1 common, 2 rare; -1 and nothing otherwise.
    int getGadgets(int gadgetClass) const;
    void setGadgets(int gadgetClass, int count);
    // Never below 0.
    void addGadgets(int gadgetClass, int delta);

    int getCapsules() const { return m_capsules; }
    void setCapsules(int capsules);
    // At most the capsule holder of the current energy level.
    void addEnergy(int capsules);
    // A negative count takes nothing; never below 0.
    void consumeCapsules(int capsules);

    // Levels 0..3; the setters refuse others with a log line.
    int getEnergy() const { return m_energy; }
    bool setEnergy(int level);
    int getAttackBonus() const { return m_attack_bonus; }
    bool setAttackBonus(int level);
    // Table values, per level; the changed flag stays.
    int getCapsuleHolders(int level) const { return m_capsule_holders.get(level); }
    void setCapsuleHolders(int level, int capsules) { m_capsule_holders.set(level, capsules); }
    float getAttackBonusValue(int level) const { return m_attack_bonus_values.get(level); }
    void setAttackBonusValue(int level, float value) { m_attack_bonus_values.set(level, value); }

    // Power records 0..8, null for other indices.
    RPG_Power* getPower(int index) const;
    RPG_PowerSpeed* getSpeedPower() const;
    RPG_PowerValues* getTelekinesisPower() const;
    RPG_PowerValues* getCloakingPower() const;
    RPG_PowerShield* getShieldPower() const;
    RPG_PowerTeleport* getTeleportPower() const;
    RPG_PowerAttack* getAttackPower() const;
    RPG_PowerStopTime* getStopTimePower() const;
    RPG_PowerRegeneration* getRegenerationPower() const;
    void updatePowers(double frameTime);

    void applyPowerUp(const RPG_PowerUp& powerUp);
    bool canUsePowerUp(const RPG_PowerUp& powerUp) const;

protected:
    ~RPG_Zorvan() override;

private:
    static bool isGunType(int type) { return type >= 0 && type < RPG_ZORVAN_GUNS; }
    static bool isGadgetClass(int c) { return c >= 0 && c < RPG_ZORVAN_GADGET_CLASSES; }
    template <class T> T* power(int index) const { return static_cast<T*>(m_powers[index].get()); }

    int m_ammo[RPG_ZORVAN_GUNS] = {};
    int m_max_ammo[RPG_ZORVAN_GUNS];
    std::unique_ptr<RPG_Power> m_powers[RPG_POWER_NUMBER];
    int m_capsules = 0;
    RPG_Levels<int> m_capsule_holders;
    RPG_Levels<float> m_attack_bonus_values;
    int m_attack_bonus = 0;
    int m_energy = 0;
    int m_gadgets[RPG_ZORVAN_GADGET_CLASSES] = {};
};

#endif
