#ifndef ZRV_RPG_UPGRADEINFO_H
#define ZRV_RPG_UPGRADEINFO_H
// One row of the upgrades table: a power, the attack bonus ("Aiming") or the
// energy, and the level it buys.
struct ZRV_RPG_UpgradeInfo
{
    int upgrade_type = 0;
    int level = 0;
    float prices[3] = {};
};

#endif
