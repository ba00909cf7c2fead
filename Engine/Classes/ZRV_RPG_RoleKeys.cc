/*
 * Converts role state between the text keys of a role block and a role-playing agent, in both
 * directions. Reading picks a method by the agent's type and calls a setter just for the keys that
 * are present, so absent keys normally leave the agent as it was made. Writing opens a
 * characteristic list, puts in the keys that the agent's type saves, then copies the remaining
 * keys of the source block. The key tables are shared by both directions, so a saved block reads
 * back into the same slots.
 */
#include "ZRV_RPG_RoleKeys.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "rpgcore/RPG_Explosion.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Item.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_Projectile.h"
#include "rpgcore/RPG_Zorvan.h"

#include <set>
#include <string>

namespace {

// The position in the array is the gun type given to setAmmo() and getAmmo(). Reordering the names
// would load saved ammunition into another gun.
const char* const AMMO_KEYS[RPG_ZORVAN_GUNS] = {"ammouzi", "ammoshotgun", "ammomgl", "ammominigun",
                                                "ammorpg", "ammoflamethrower", "ammohammer", "ammof2b"};
// Indexed by the number that getPower() takes, so the order must match the power numbering.
const char* const POWER_KEYS[RPG_POWER_NUMBER] = {"powerspeed", "powertelekinesis", "powercloaking",
                                                  "powershield", "powerteleport", "powerattack",
                                                  "powerstoptime", "powerpuppet", "powerregeneration"};
// Indexed by gadget class.
const char* const GADGET_KEYS[RPG_ZORVAN_GADGET_CLASSES] = {"gadgetstrash", "gadgetscommon", "gadgetsrare"};

// ---- reading ----

class Reader
{
public:
    // Keeps the block by reference, so the block must outlive the reader.
    Reader(const ZRV_PRM_Role& block, RPG_Agent* agent, ZRV_RPG_Space* space)
        : m_block(block), m_agent(agent), m_space(space)
    {
    }

    void read()
    {
        // The type decides the cast, so it must agree with the agent's real class. Types without a
        // case read nothing.
        switch (m_agent->getType()) {
        case RPG_Agent::CHARACTER: readCharacter(static_cast<RPG_Character*>(m_agent)); break;
        case RPG_Agent::ZORVAN: readHero(static_cast<RPG_Zorvan*>(m_agent)); break;
        case RPG_Agent::GUN: readGun(static_cast<RPG_Gun*>(m_agent)); break;
        case RPG_Agent::EXPLOSION: readExplosion(static_cast<RPG_Explosion*>(m_agent)); break;
        case RPG_Agent::PROJECTILE: readProjectile(static_cast<RPG_Projectile*>(m_agent)); break;
        case RPG_Agent::POWERUP: readPowerUp(static_cast<RPG_PowerUp*>(m_agent)); break;
        case RPG_Agent::ITEM: readItem(static_cast<RPG_Item*>(m_agent)); break;
        default: break;
        }
    }

private:
    // Null when the block lacks the key; the callers test for that.
    const ZRV_DT_String* find(const char* key) const { return m_block.findProperty(ZRV_DT_String(key)); }
    // The value of the key as a whole number, as atoi reads it.
    template <class SET> void readInt(const char* key, SET set) const
    {
        // The setter runs just when the key exists, so a missing key differs from a key with the
        // value 0.
        if (const ZRV_DT_String* value = find(key))
            set(value->AsInt());
    }
    template <class SET> void readFloat(const char* key, SET set) const
    {
        if (const ZRV_DT_String* value = find(key))
            set(value->AsFloat());
    }

    void readInventory(RPG_Character* character) const
    {
        // Items are added to those the character already has: "key;map" adds two.
        if (const ZRV_DT_String* value = find("inventory"))
            for (const nString& item : value->Tokenize(";"))
                character->addItem(item);
    }
    void readOwner() const
    {
        // The block holds the owner's name, not an agent, so the space is asked to make the link.
        if (const ZRV_DT_String* value = find("owner"))
            m_space->requestOwner(m_agent, *value);
    }

    void readCharacter(RPG_Character* c) const
    {
        readInt("health", [c](int v) { c->setHealth(v); });
        readInt("attack", [c](int v) { c->setAttack(v); });
        readInt("clan", [c](int v) { c->setClan(v); });
        if (const ZRV_DT_String* value = find("merchant"))
            c->setMerchant(*value == "true");
        if (const ZRV_DT_String* value = find("dialog"))
            c->setDialog(*value);
        readInventory(c);
    }

    // "level[;time left[;remaining absorption]]"
    void readPower(RPG_Zorvan* hero, int index) const
    {
        // For example "2;3.5;40" on the shield sets level 2, 3.5 as the time left and 40 as the
        // remaining absorption. Another power ignores the third part, and "2" alone sets just the
        // level.
        const ZRV_DT_String* value = find(POWER_KEYS[index]);
        if (!value)
            return;
        const std::vector<nString> parts = value->Tokenize(";");
        ZRV_CHECK(!parts.empty(), "arr_values.Size()>0");
        RPG_Power* power = hero->getPower(index);
        power->setLevel(parts[0].AsInt());
        if (parts.size() > 1)
            power->setTime(parts[1].AsFloat());
        if (index == RPG_Power::SHIELD && parts.size() > 2)
            hero->getShieldPower()->setRemainingAbsorption(parts[2].AsInt());
    }

    // The energy level comes before the capsules it holds.
    void readHero(RPG_Zorvan* z) const
    {
        readInt("health", [z](int v) { z->setHealth(v); });
        readInventory(z);
        for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
            readInt(AMMO_KEYS[type], [z, type](int v) { z->setAmmo(type, v); });
        for (int index = 0; index < RPG_POWER_NUMBER; index++)
            readPower(z, index);
        readInt("attackbonus", [z](int v) { z->setAttackBonus(v); });
        readInt("energy", [z](int v) { z->setEnergy(v); });
        // Capsules go in through addEnergy(), not through a plain setter, which is why the level
        // has to be set first.
        readInt("capsules", [z](int v) { z->addEnergy(v); });
        for (int c = 0; c < RPG_ZORVAN_GADGET_CLASSES; c++)
            readInt(GADGET_KEYS[c], [z, c](int v) { z->addGadgets(c, v); });
    }

    // Without "ammo" a gun is full.
    void readGun(RPG_Gun* g) const
    {
        readInt("attack", [g](int v) { g->setAttack(v); });
        if (const ZRV_DT_String* value = find("guntype"))
            g->setGunType(ZRV_RPG_Server::getGunType(*value));
        readInt("maxammo", [g](int v) { g->setMaxAmmo(v); });
        const ZRV_DT_String* ammo = find("ammo");
        // The maximum must be set before this line because it is the fallback: "maxammo" 30
        // without "ammo" gives 30, and with "ammo" 12 it gives 12.
        g->setAmmo(ammo ? ammo->AsInt() : g->getMaxAmmo());
        readOwner();
    }

    void readExplosion(RPG_Explosion* e) const
    {
        readInt("attack", [e](int v) { e->setAttack(v); });
        readFloat("radius", [e](float v) { e->setRadius(v); });
    }

    void readProjectile(RPG_Projectile* p) const
    {
        readInt("attack", [p](int v) { p->setAttack(v); });
        readFloat("velocity", [p](float v) { p->setVelocity(v); });
        readOwner();
    }

    void readPowerUp(RPG_PowerUp* p) const
    {
        const ZRV_DT_String* gun_type = find("guntype");
        if (gun_type)
            p->setSubtype(ZRV_RPG_Server::getGunType(*gun_type));
        if (const ZRV_DT_String* value = find("poweruptype"))
            p->setPowerUpType(ZRV_RPG_Server::getPowerUpType(*value));
        // Both keys fill the same subtype field, so "guntype" wins when a block has both.
        if (const ZRV_DT_String* value = find("gadgettype"); value && !gun_type)
            p->setSubtype(ZRV_RPG_Server::getGadgetClass(*value));
        readInt("amount", [p](int v) { p->setAmount(v); });
    }

    void readItem(RPG_Item* item) const
    {
        if (const ZRV_DT_String* value = find("name"))
            item->setName(*value);
    }

    const ZRV_PRM_Role& m_block;
    RPG_Agent* m_agent;
    ZRV_RPG_Space* m_space;
};

// ---- writing ----

// The open "characteristic" list of a block and the keys written into it.
struct KeyWriter
{
    ZRV_PRM_Parameters* list;
    std::set<std::string> written;
};

// Writes one key and value as a set of two parameters. The key is also recorded, and that record
// is what keeps copyUnwritten() from adding it again.
void writePair(KeyWriter& block, const char* key, const nString& value)
{
    block.written.insert(key);
    block.list->beginSet();
    block.list->addParam(ZRV_DT_Parameter(key));
    block.list->addParam(ZRV_DT_Parameter(value.Get()));
    block.list->endSet();
}

// Keys of the source that the agent's role does not write keep their values.
void copyUnwritten(KeyWriter& block, const ZRV_PRM_Role& source)
{
    // This has to run after the role's own keys. If the source has "health" 50 and "dialog", and
    // the agent wrote "health" 35, then 35 stays and just "dialog" is copied. Copied keys are
    // recorded as well, so of a key repeated in the source the first value is kept.
    for (int i = 0; i < source.getCharacteristicsNumber(); i++) {
        const ZRV_DT_StringPair& pair = source.getCharacteristic(i);
        if (!block.written.count(pair.first.Get()))
            writePair(block, pair.first.Get(), nString(pair.second.Get()));
    }
}

void writeInt(KeyWriter& block, const char* key, int value)
{
    writePair(block, key, nString::Printf("%d", value));
}

void writeInventory(KeyWriter& block, const RPG_Character* character)
{
    nString items;
    // The separator goes between items and not after the last, in the form that readInventory()
    // splits.
    for (int i = 0; i < character->getItemsNumber(); i++) {
        if (i > 0)
            items += ";";
        items += character->getItem(i);
    }
    // Written even without items: the key then counts as written, and the source's inventory is
    // not copied back to a character that has lost its items.
    writePair(block, "inventory", items);
}

void writeOwner(KeyWriter& block, const RPG_Agent* agent)
{
    // Either step can give null: the agent may have no owner, or the owner no game object. Without
    // an object there is no name to write.
    const ZRV_RPG_Agent* owner = ZRV_RPG_Agent::of(agent->getOwner());
    const ZRV_GO_GameObject* object = owner ? owner->getGameObject() : nullptr;
    if (object)
        writePair(block, "owner", object->GetName());
}

// The level and, while the power runs, the time left (and the shield's
// absorption left), as the role key reads them back. The hero's power
// objects add what they keep of their world effect.
nString powerValue(const RPG_Zorvan* hero, int index)
{
    const ZRV_RPG_Agent* agent = ZRV_RPG_Agent::of(hero);
    const ZRV_GO_GameObject* object = agent ? agent->getGameObject() : nullptr;
    // A hero's own power object writes the value; the code below serves an agent without such an
    // object.
    if (object && object->getType() == ZRV_GO_GameObject::HERO) {
        nString value;
        static_cast<const ZRV_GO_Hero*>(object)->getPower(index)->saveState(value);
        return value;
    }
    const RPG_Power* power = hero->getPower(index);
    nString value = nString::Printf("%d", power->getLevel());
    // An idle power gives just its level, such as "2". A running one with 3.5 left gives
    // "2;3.500000", and a shield with 40 of absorption left gives "2;3.500000;40".
    if (!power->isActive())
        return value;
    value += nString::Printf(";%.6f", power->getTime());
    if (index == RPG_Power::SHIELD)
        value += nString::Printf(";%d", hero->getShieldPower()->getRemainingAbsorption());
    return value;
}

// Which hands are active and blocked, and the selected power while there is one.
void writeHands(KeyWriter& block, const RPG_Zorvan* z)
{
    const ZRV_RPG_Agent* agent = ZRV_RPG_Agent::of(z);
    const ZRV_GO_GameObject* object = agent ? agent->getGameObject() : nullptr;
    // Hands belong to the game object, so an agent without a hero object has none to write.
    if (!object || !object->IsA("zrvgohero"))
        return;
    const auto* hero = static_cast<const ZRV_GO_Hero*>(object);
    writeInt(block, "active", hero->getHandMask(false));
    writeInt(block, "block", hero->getHandMask(true));
    // The key is left out when no power is selected.
    if (hero->getSelectedPower() != ZRV_POW_ZorvanPower::NONE)
        writeInt(block, "selpower", hero->getSelectedPower());
}

// Writes the values whether or not they differ from the defaults. A zero matters too: left out,
// the source's old value would be copied in its place.
void writeHero(KeyWriter& block, const RPG_Zorvan* z)
{
    writeInt(block, "health", z->getHealth());
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
        writeInt(block, AMMO_KEYS[type], z->getAmmo(type));
    for (int index = 0; index < RPG_POWER_NUMBER; index++)
        writePair(block, POWER_KEYS[index], powerValue(z, index));
    writeInt(block, "attackbonus", z->getAttackBonus());
    writeInt(block, "energy", z->getEnergy());
    writeInt(block, "capsules", z->getCapsules());
    for (int c = 0; c < RPG_ZORVAN_GADGET_CLASSES; c++)
        writeInt(block, GADGET_KEYS[c], z->getGadgets(c));
    writeInventory(block, z);
    writeHands(block, z);
}

}  // namespace

void ZRV_RPG_RoleKeys::read(const ZRV_PRM_Role& block, RPG_Agent* agent, ZRV_RPG_Space* space)
{
    Reader(block, agent, space).read();
}

void ZRV_RPG_RoleKeys::write(const RPG_Agent* agent, const ZRV_PRM_Role& source, ZRV_PRM_Parameters* list)
{
    // The list must be open before the first pair is written and stays open until the copying is
    // done.
    list->beginList(ZRV_PRM_Parameters::P_CHARACTERISTIC);
    KeyWriter block{list, {}};
    switch (agent->getType()) {
    case RPG_Agent::CHARACTER: {
        const RPG_Character* c = static_cast<const RPG_Character*>(agent);
        writeInt(block, "health", c->getHealth());
        writeInt(block, "clan", c->getClan());
        writeInventory(block, c);
        break;
    }
    case RPG_Agent::ZORVAN: writeHero(block, static_cast<const RPG_Zorvan*>(agent)); break;
    case RPG_Agent::GUN: {
        const RPG_Gun* gun = static_cast<const RPG_Gun*>(agent);
        writeInt(block, "ammo", gun->getAmmo());
        // The owner is written just for guns of the projectile type, matching the test in
        // ZRV_RPG_Agent::isOwnChanged().
        if (gun->getGunType() == ZRV_RPG_Server::G_PROJECTILE)
            writeOwner(block, agent);
        break;
    }
    case RPG_Agent::PROJECTILE: writeOwner(block, agent); break;
    // Other types have no keys of their own here, so their list is a copy of the source's.
    default: break;
    }
    copyUnwritten(block, source);
    list->endList();
}
