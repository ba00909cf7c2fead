#ifndef RPG_CHARACTER_H
#define RPG_CHARACTER_H
// A character: health, clan, an inventory of item names, and whether it is
// a merchant or has a dialog (then it is no enemy). Changes of health and
// of the inventory set the changed flag that the heads-up display reads.
#include "rpgcore/RPG_Agent.h"
#include "kernel/narray.h"
#include "kernel/nstring.h"

class RPG_Character : public RPG_Agent
{
public:
    RPG_Character() : RPG_Character(CHARACTER) {}

    bool isCharacter() const override { return true; }
    // Takes the damage and answers how much was taken.
    virtual int damage(int amount);
    // Adjusts the damage dealt through a gun this character owns.
    virtual void modifyDamage(int& damage);

    int getMaxHealth() const { return m_max_health; }
    // Never below 0.
    void setMaxHealth(int health);
    int getHealth() const { return m_health; }
    void setHealth(int health);
    // At most up to the maximum health.
    void addHealth(int delta);
    int getAttack() const { return m_attack; }
    void setAttack(int attack) { m_attack = attack; }
    int getClan() const { return m_clan; }
    void setClan(int clan) { m_clan = clan; }
    bool isMerchant() const { return m_merchant; }
    void setMerchant(bool merchant) { m_merchant = merchant; }
    const nString& getDialog() const { return m_str_dialog; }
    void setDialog(const nString& dialog) { m_str_dialog = dialog; }
    bool hasDialog() const { return !m_str_dialog.IsEmpty(); }
    bool isNonEnemy() const { return m_merchant || hasDialog(); }

    void addItem(const nString& name);
    // Removes the first item of that name; false when there is none.
    bool removeItem(const nString& name);
    bool hasItem(const nString& name) const { return m_arr_inventory.Contains(name); }
    int getItemsNumber() const { return m_arr_inventory.Size(); }
    const nString& getItem(int index) const { return m_arr_inventory[index]; }

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

protected:
    explicit RPG_Character(int type) : RPG_Agent(type) {}
    ~RPG_Character() override = default;

private:
    int m_max_health = 100;
    int m_health = 100;
    int m_attack = 1;
    int m_clan = 0;
    nArray<nString> m_arr_inventory;
    bool m_merchant = false;
    nString m_str_dialog;
    bool m_changed = true;
};

#endif
