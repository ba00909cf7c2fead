/*
 * Applies changes to a character's health and inventory, raising the changed flag for whoever
 * shows them.
 */
#include "rpgcore/RPG_Character.h"
#include <algorithm>

int RPG_Character::damage(int amount)
{
    m_health -= amount;
    m_changed = true;
    // The full amount, even when it exceeds the health that was left.
    return amount;
}

void RPG_Character::modifyDamage(int&)
{
}

void RPG_Character::setMaxHealth(int health)
{
    m_max_health = std::max(health, 0);
}

void RPG_Character::setHealth(int health)
{
    m_health = health;
    m_changed = true;
}

void RPG_Character::addHealth(int delta)
{
    // Capped only from above: 90 plus 25 gives 100 at a maximum of 100.
    m_health = std::min(m_health + delta, m_max_health);
    m_changed = true;
}

void RPG_Character::addItem(const nString& name)
{
    m_arr_inventory.Append(name);
    m_changed = true;
}

bool RPG_Character::removeItem(const nString& name)
{
    int index = m_arr_inventory.FindIndex(name);
    if (index < 0)
        return false;
    m_arr_inventory.Erase(index);
    m_changed = true;
    return true;
}
