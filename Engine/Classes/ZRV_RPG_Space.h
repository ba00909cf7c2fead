#ifndef ZRV_RPG_SPACE_H
#define ZRV_RPG_SPACE_H
// The level's role-playing space: the level's role-playing world and the
// agents of the objects that have a role block, the shop and enemy item
// pools of the level's items file, enemy loot, owners named by role keys,
// the enemy counters and the named booleans that dialogues read and set.
#include "ZRV_Space.h"
#include "ZRV_DT_Parameter.h"
#include "ZRV_DT_String.h"
#include "ZRV_RPG_ItemEntry.h"
#include "ZRV_RPG_World.h"
#include "kernel/narray.h"
#include "kernel/nhashmap.h"
#include "kernel/nref.h"

class ZRV_GO_GameObject;
class ZRV_PRM_Creator;
class ZRV_PRM_Role;
class ZRV_RPG_Agent;

class ZRV_RPG_Space : public ZRV_Space
{
public:
    ZRV_RPG_Space();

    bool open();
    void close();
    // Creates the object's agents from the source's role block, else from
    // the object's prototype's; nothing when the block is removed.
    void addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source);
    void removeGameObject(ZRV_GO_GameObject* obj);
    // The per-frame step: owners named since the last step, then the world.
    void trigger(double frameTime);
    RPG_World* getWorld() { return &m_world; }

    // Owners named by the role key "owner" are resolved in the next step.
    void requestOwner(RPG_Agent* agent, const ZRV_DT_String& owner_name);
    void resolveOwners();
    // Appends the IDs of the loot of one dying enemy; answers their count.
    int dropEnemyItems(nArray<ZRV_DT_String>& out);

    int getShopItemsNumber() const { return m_arr_items_shop.Size(); }
    const ZRV_RPG_ItemEntry& getShopItem(int index) const { return m_arr_items_shop[index]; }
    // False when none is left, else one piece fewer.
    bool takeShopItem(int index);
    void addShopItem(const ZRV_DT_String& id, int maximum, int stock, const vector3& swing);
    void addEnemyItem(const ZRV_DT_String& id, int maximum, int stock);
    int getEnemyItemsNumber() const { return m_arr_items_enemy.Size(); }
    const ZRV_RPG_ItemEntry& getEnemyItem(int index) const { return m_arr_items_enemy[index]; }
    const ZRV_DT_String& getItemsFile() const { return m_str_items_file; }
    void setItemsFile(const ZRV_DT_String& file) { m_str_items_file = file; }

    int getLivingEnemiesNumber() const { return m_i_living_enemies; }
    int getEnemiesNumber() const { return m_i_enemies; }
    int getNonEnemiesNumber() const { return m_i_non_enemies; }
    int getKilledEnemiesNumber() const { return m_i_killed_enemies; }
    void setKilledEnemiesNumber(int killed) { m_i_killed_enemies = killed; }
    void countKill() { m_i_killed_enemies++; }

    // Named booleans.
    void setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value);
    // The name must exist.
    const ZRV_DT_Parameter& getParam(const ZRV_DT_String& name) const;
    bool isParam(const ZRV_DT_String& name) const { return m_map_param_names.Exists(name.Get()); }

    // Shows or hides the role-playing debug widget of the GUI.
    void toggleDebug();

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~ZRV_RPG_Space() override;

private:
    struct OwnerRequest
    {
        nRef<RPG_Agent> agent;
        ZRV_DT_String owner_name;
    };

    void loadItemsFile();
    void createAgents(ZRV_GO_GameObject* obj, ZRV_PRM_Role* role_params);
    ZRV_RPG_Agent* createMainAgent(ZRV_PRM_Role* container, const char* name);
    void createSubAgents(ZRV_GO_GameObject* obj, ZRV_PRM_Role* container, ZRV_RPG_Agent* main_agent);
    ZRV_RPG_Agent* createAgent(ZRV_PRM_Role* role_params, const char* name);
    void fillFromTables(const ZRV_PRM_Role* role_params, RPG_Agent* agent) const;
    void countCharacter(const RPG_Agent* agent);
    void linkAgent(ZRV_RPG_Agent* agent, ZRV_GO_GameObject* obj);
    int enemyLoot(const ZRV_RPG_ItemEntry& entry) const;
    bool stocksChanged() const;

    bool m_b_debug = false;
    ZRV_RPG_World m_world;
    nArray<ZRV_RPG_ItemEntry> m_arr_items_shop;
    nArray<ZRV_RPG_ItemEntry> m_arr_items_enemy;
    ZRV_DT_String m_str_items_file;
    int m_i_living_enemies = 0;
    int m_i_enemies = 0;
    int m_i_killed_enemies = 0;
    int m_i_non_enemies = 0;
    nArray<OwnerRequest> m_arr_owner_requests;
    nHashMap<int> m_map_param_names;
    nArray<ZRV_DT_Parameter> m_arr_param_values;
};

bool zrvrpgspace_init(nClass* cl, nKernelServer* ks);

#endif
