#ifndef ZRV_RPG_SERVER_H
#define ZRV_RPG_SERVER_H
// The role-playing server: the tables of actors, guns, power-ups, upgrades,
// explosions, projectiles and the hero, the names used in them, the friends
// test, the game's random numbers, and the operations through which game
// objects queue hits and pick up, drop and own things in the role-playing
// world of their level. It forwards the active level's named booleans.
#include "ZRV_DT_Parameter.h"
#include "ZRV_DT_String.h"
#include "ZRV_RPG_ActorInfo.h"
#include "ZRV_RPG_ExplosionInfo.h"
#include "ZRV_RPG_GunInfo.h"
#include "ZRV_RPG_PowerUpInfo.h"
#include "ZRV_RPG_ProjectileInfo.h"
#include "ZRV_RPG_UpgradeInfo.h"
#include "ZRV_RPG_ZorvanCharacteristics.h"
#include "kernel/nhashmap.h"
#include "kernel/nroot.h"

class ZRV_RPG_Agent;
class ZRV_RPG_Space;

class ZRV_RPG_Server : public nRoot
{
public:
    // Gun types 0..7 are the hero's ammunition kinds.
    enum GUN_TYPE
    {
        G_UZI, G_SHOTGUN, G_MGL, G_MINIGUN, G_RPG, G_FLAMETHROWER, G_HAMMER, G_F2B,
        G_MACE, G_CLOSE, G_PROJECTILE, G_NONE,
    };
    // Power and upgrade types: the nine powers, then the attack bonus and the energy.
    enum UPGRADE_TYPE { U_AIMING = 9, U_ENERGY = 10 };

    ZRV_RPG_Server();
    static ZRV_RPG_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

    // Each reads its file at once; a file the reader cannot load is fatal.
    void setActorsFile(const ZRV_DT_String& file);
    void setGunsFile(const ZRV_DT_String& file);
    void setPowerUpsFile(const ZRV_DT_String& file);
    void setUpgradesFile(const ZRV_DT_String& file);
    void setExplosionsFile(const ZRV_DT_String& file);
    void setProjectilesFile(const ZRV_DT_String& file);
    void setPowersFile(const ZRV_DT_String& file);
    void setZorvanFile(const ZRV_DT_String& file);

    // Rows by ID. A get for an absent ID adds an empty row: test first.
    bool isActor(const ZRV_DT_String& id) const { return m_map_actors.Exists(id.Get()); }
    ZRV_RPG_ActorInfo& getActorInfo(const ZRV_DT_String& id) { return row(m_map_actors, id); }
    bool isGun(const ZRV_DT_String& id) const { return m_map_guns.Exists(id.Get()); }
    ZRV_RPG_GunInfo& getGunInfo(const ZRV_DT_String& id) { return row(m_map_guns, id); }
    bool isPowerUp(const ZRV_DT_String& id) const { return m_map_powerups.Exists(id.Get()); }
    ZRV_RPG_PowerUpInfo& getPowerUpInfo(const ZRV_DT_String& id) { return row(m_map_powerups, id); }
    bool isUpgrade(const ZRV_DT_String& id) const { return m_map_upgrades.Exists(id.Get()); }
    ZRV_RPG_UpgradeInfo& getUpgradeInfo(const ZRV_DT_String& id) { return row(m_map_upgrades, id); }
    bool isExplosion(const ZRV_DT_String& id) const { return m_map_explosions.Exists(id.Get()); }
    ZRV_RPG_ExplosionInfo& getExplosionInfo(const ZRV_DT_String& id) { return row(m_map_explosions, id); }
    bool isProjectile(const ZRV_DT_String& id) const { return m_map_projectiles.Exists(id.Get()); }
    ZRV_RPG_ProjectileInfo& getProjectileInfo(const ZRV_DT_String& id) { return row(m_map_projectiles, id); }
    const ZRV_RPG_ZorvanCharacteristics& getZorvanCharacteristics() const { return m_zorvan; }

    // Names of the tables; exact case. Anything else gives the "none" value.
    static int getGunType(const ZRV_DT_String& name);
    static int getPowerUpType(const ZRV_DT_String& name);
    static int getPowerType(const ZRV_DT_String& name);
    static int getGadgetClass(const ZRV_DT_String& name);

    // Whether the attacker (or the owner of a weapon) spares the victim.
    bool areFriends(const ZRV_RPG_Agent* attacker, const ZRV_RPG_Agent* victim) const;
    // Queued in the attacker's world and applied in its next step.
    void addHit(ZRV_RPG_Agent* attacker, ZRV_RPG_Agent* victim);
    void addHit(ZRV_RPG_Agent* attacker, ZRV_RPG_Agent* victim, float value);
    // The first agent must be a character.
    void pickObject(ZRV_RPG_Agent* character, ZRV_RPG_Agent* object);
    bool canPickObject(const ZRV_RPG_Agent* object) const;
    void dropObject(ZRV_RPG_Agent* character, ZRV_RPG_Agent* object);
    // A given owner must be a character; null clears the owner.
    void setOwner(ZRV_RPG_Agent* owner, ZRV_RPG_Agent* object);
    // The target gets the source's owner (a shot inherits its shooter's).
    void shareOwner(const ZRV_RPG_Agent* source, ZRV_RPG_Agent* target);
    // The owner's game-side agent, null when unowned.
    ZRV_RPG_Agent* getOwnerObject(const ZRV_RPG_Agent* object) const;
    // 0 for agents that are no characters.
    int getHealth(const ZRV_RPG_Agent* agent) const;
    int getMaxHealth(const ZRV_RPG_Agent* agent) const;

    // A whole number from 1 to n.
    int random(int n) const;

    // The named booleans of the active level's role-playing space.
    void setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value);
    // The name must exist.
    const ZRV_DT_Parameter& getParam(const ZRV_DT_String& name) const;
    bool isParam(const ZRV_DT_String& name) const;

protected:
    ~ZRV_RPG_Server() override;

private:
    template <class T> static T& row(nHashMap<T>& map, const ZRV_DT_String& id)
    {
        if (!map.Exists(id.Get()))
            map.Add(id.Get(), T());
        return *map.Find(id.Get());
    }
    static ZRV_RPG_Space* activeSpace();

    static ZRV_RPG_Server* m_ptr_singleton;
    nHashMap<ZRV_RPG_ActorInfo> m_map_actors;
    nHashMap<ZRV_RPG_GunInfo> m_map_guns;
    nHashMap<ZRV_RPG_PowerUpInfo> m_map_powerups;
    nHashMap<ZRV_RPG_ExplosionInfo> m_map_explosions;
    nHashMap<ZRV_RPG_ProjectileInfo> m_map_projectiles;
    nHashMap<ZRV_RPG_UpgradeInfo> m_map_upgrades;
    ZRV_RPG_ZorvanCharacteristics m_zorvan;
    bool m_b_open = false;
};

bool zrvrpgserver_init(nClass* cl, nKernelServer* ks);

#endif
