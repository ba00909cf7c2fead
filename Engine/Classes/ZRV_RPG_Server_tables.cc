// Reading the role-playing tables and the names used in them.
#include "ZRV_RPG_Server.h"
#include "rpgcore/RPG_PowerUp.h"
#include "xml/nxmlspreadsheet.h"
#include <cstdio>

namespace {

// The one table of a workbook, else null after the log line.
const nXmlTable* openSingleTable(nXmlSpreadSheet& sheet, const ZRV_DT_String& file)
{
    // The caller supplies the sheet because the returned table belongs to it; the sheet has to
    // live as long as the table is read.
    sheet.SetFilename(file.Get());
    // A file that fails to load ends the program here, whereas a wrong number of tables is only
    // logged and leaves the caller's data unchanged.
    if (!sheet.Open())
        n_error("nXmlSpreadSheet: can't load '%s'\n", file.Get());
    if (sheet.NumTables() != 1) {
        n_printf("ZRV_RPG_Server: Items file '%s' must contain exactly one table with items.\n", file.Get());
        return nullptr;
    }
    return sheet.TableAt(0);
}

// The one table of a workbook with data rows, else null after the log line.
const nXmlTable* openTable(nXmlSpreadSheet& sheet, const ZRV_DT_String& file)
{
    const nXmlTable* table = openSingleTable(sheet, file);
    // Row 0 holds the column titles by which cells are looked up, so a table with data has at
    // least two rows.
    if (table && table->NumRows() < 2) {
        n_printf("ZRV_RPG_Server: Items list '%s' is empty!\n", table->Name().Get());
        return nullptr;
    }
    return table;
}

// Rows by their "ID" in file order; a repeated ID ends the file.
template <class T, class READ>
void readKeyedTable(const ZRV_DT_String& file, nHashMap<T>& map, const char* kind, READ read)
{
    nXmlSpreadSheet sheet;
    const nXmlTable* table = openTable(sheet, file);
    if (!table)
        return;
    for (int r = 1; r < table->NumRows(); r++) {
        const nString& id = table->Cell(r, "ID").AsString();
        // The map is not cleared first, so IDs from an earlier file count as repeated too. With
        // the IDs a, b, a, c, the rows a and b are kept and c is not read.
        if (map.Exists(id.Get())) {
            n_printf("ZRV_RPG_Server: %s '%s' is not unique!\n", kind, id.Get());
            return;
        }
        // The row is turned into a complete record before it is added, so read needs to know
        // nothing of the map.
        map.Add(id.Get(), read(*table, r));
    }
}

// Text cells that may be left out read as empty.
ZRV_DT_String optionalText(const nXmlTable& table, int r, const char* title)
{
    const nXmlTableCell& cell = table.Cell(r, title);
    return cell.IsValid() ? ZRV_DT_String(cell.AsString()) : ZRV_DT_String();
}

void readPrices(const nXmlTable& table, int r, float (&prices)[3])
{
    // One cell holds all three prices: the vector (10, 20, 30) gives prices[0] = 10, prices[1] =
    // 20 and prices[2] = 30.
    const vector3 price = table.Cell(r, "Price").AsVector3();
    prices[0] = price.x;
    prices[1] = price.y;
    prices[2] = price.z;
}

// Levels 0..3 of a grid row, from a first column on.
template <class T, class READ> void readLevels(const nXmlTable& grid, int r, int column, T (&out)[4], READ read)
{
    // Columns are addressed by number here, not by title: a first column of 5 puts level 0 in
    // column 5 and level 3 in column 8. The array type in the signature admits only arrays of
    // exactly four levels.
    for (int level = 0; level < 4; level++)
        out[level] = read(grid.Cell(r, column + level));
}

// These wrap the cell's conversions as plain functions, so that readLevels can take one as its
// read argument.
float asFloat(const nXmlTableCell& cell) { return cell.AsFloat(); }
// Read through AsFloat, so the value is no more precise than that gives.
double asDouble(const nXmlTableCell& cell) { return cell.AsFloat(); }
int asInt(const nXmlTableCell& cell) { return cell.AsInt(); }
ZRV_DT_String asText(const nXmlTableCell& cell) { return cell.AsString(); }

// The result is the name's position plus first, so the order of a name list is part of its
// meaning: a name inserted in the middle renumbers those after it. The array length is deduced, so
// an added name needs no count changed.
template <int N> int findName(const ZRV_DT_String& name, const char* const (&names)[N], int first, int none)
{
    for (int i = 0; i < N; i++)
        if (name == names[i])
            return first + i;
    return none;
}

}  // namespace

int ZRV_RPG_Server::getGunType(const ZRV_DT_String& name)
{
    // The order is that of GUN_TYPE, from "uzi" as G_UZI = 0 to "projectile" as G_PROJECTILE = 10.
    // Change both together.
    static const char* const names[] = {"uzi", "shotgun", "mgl", "minigun", "rpg", "flamethrower",
                                        "hammer", "f2b", "mace", "close", "projectile"};
    return findName(name, names, 0, G_NONE);
}

int ZRV_RPG_Server::getPowerUpType(const ZRV_DT_String& name)
{
    // Numbering starts at 1 because 0 means no known type: "medikit", at position 1, gives 2. The
    // positions must agree with the RPG_PowerUp types that setPowerUpsFile compares with.
    static const char* const names[] = {"ammo", "medikit", "gadget", "energy"};
    return findName(name, names, 1, 0);
}

int ZRV_RPG_Server::getPowerType(const ZRV_DT_String& name)
{
    // The first nine positions are the power numbers, which also fix the row order of the powers
    // file; "Aiming" and "Energy" then fall on U_AIMING = 9 and U_ENERGY = 10.
    static const char* const names[] = {"Speed", "Telekinesis", "Cloaking", "Shield", "Teleport", "Attack",
                                        "StopTime", "Puppet", "Regeneration", "Aiming", "Energy"};
    return findName(name, names, 0, U_ENERGY);
}

int ZRV_RPG_Server::getGadgetClass(const ZRV_DT_String& name)
{
    // Gives 1 for "common" and 2 for "rare", which leaves 0 for any other text.
    static const char* const names[] = {"common", "rare"};
    return findName(name, names, 1, 0);
}

void ZRV_RPG_Server::setActorsFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_actors, "Actor", [](const nXmlTable& table, int r) {
        ZRV_RPG_ActorInfo info;
        // Only this column may be left out; the cells below are read without a test for their
        // presence.
        info.dialog = optionalText(table, r, "Dialog");
        info.merchant = table.Cell(r, "Merchant").AsBool();
        info.clan = table.Cell(r, "Clan").AsInt();
        info.health = table.Cell(r, "Health").AsInt();
        return info;
    });
}

void ZRV_RPG_Server::setGunsFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_guns, "Gun", [](const nXmlTable& table, int r) {
        ZRV_RPG_GunInfo info;
        info.prototype = optionalText(table, r, "Prototype");
        // The type name becomes its number once, at load. The lambda needs no capture for this, as
        // getGunType is static.
        info.gun_type = getGunType(table.Cell(r, "Type").AsString());
        readPrices(table, r, info.prices);
        info.ammo = table.Cell(r, "Ammo").AsInt();
        info.attack = table.Cell(r, "Attack").AsInt();
        return info;
    });
}

// Only ammunition and gadgets have a subtype, so only their rows read the column.
void ZRV_RPG_Server::setPowerUpsFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_powerups, "Power up", [](const nXmlTable& table, int r) {
        ZRV_RPG_PowerUpInfo info;
        // The type has to be known first, since it decides whether "Subtype" is read and which
        // name list it is looked up in.
        info.powerup_type = getPowerUpType(table.Cell(r, "Type").AsString());
        info.prototype = optionalText(table, r, "Prototype");
        if (info.powerup_type == RPG_PowerUp::AMMO)
            info.subtype = getGunType(table.Cell(r, "Subtype").AsString());
        else if (info.powerup_type == RPG_PowerUp::GADGET)
            info.subtype = getGadgetClass(table.Cell(r, "Subtype").AsString());
        readPrices(table, r, info.prices);
        info.amount = table.Cell(r, "Amount").AsInt();
        return info;
    });
}

void ZRV_RPG_Server::setUpgradesFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_upgrades, "Upgrade", [](const nXmlTable& table, int r) {
        ZRV_RPG_UpgradeInfo info;
        // Upgrades use the numbering of the powers, so an upgrade of type 0 concerns "Speed", the
        // power in row 1 of the powers file.
        info.upgrade_type = getPowerType(table.Cell(r, "Type").AsString());
        readPrices(table, r, info.prices);
        info.level = table.Cell(r, "Level").AsInt();
        return info;
    });
}

void ZRV_RPG_Server::setExplosionsFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_explosions, "Explosion", [](const nXmlTable& table, int r) {
        ZRV_RPG_ExplosionInfo info;
        info.radius = table.Cell(r, "Radius").AsFloat();
        info.attack = table.Cell(r, "Attack").AsInt();
        return info;
    });
}

void ZRV_RPG_Server::setProjectilesFile(const ZRV_DT_String& file)
{
    readKeyedTable(file, m_map_projectiles, "Projectile", [](const nXmlTable& table, int r) {
        ZRV_RPG_ProjectileInfo info;
        info.velocity = table.Cell(r, "Velocity").AsFloat();
        info.attack = table.Cell(r, "Attack").AsInt();
        return info;
    });
}

// Every field of the file is replaced, or none.
void ZRV_RPG_Server::setZorvanFile(const ZRV_DT_String& file)
{
    nXmlSpreadSheet sheet;
    const nXmlTable* table = openSingleTable(sheet, file);
    if (!table)
        return;
    // Two rows are the titles and the single data row, which is row 1 below.
    if (table->NumRows() != 2) {
        n_printf("ZRV_RPG_Server: File '%s' with Zorvan's characteristics must contain exactly one row.\n", file.Get());
        return;
    }
    // The order follows gun types 0 to 7, so that max_ammo can be indexed by gun type. A larger
    // RPG_ZORVAN_GUNS needs a title here for each new type.
    static const char* const ammo[RPG_ZORVAN_GUNS] = {"AmmoUzi", "AmmoShotgun", "AmmoMgl", "AmmoMinigun",
                                                      "AmmoRpg", "AmmoFlamethrower", "AmmoHammer", "AmmoF2b"};
    // Starts as a copy of the current values, because the fields that setPowersFile fills are not
    // in this file and must survive the assignment at the end. The two files fill different
    // fields, so they can be read in either order.
    ZRV_RPG_ZorvanCharacteristics read = m_zorvan;
    for (int type = 0; type < RPG_ZORVAN_GUNS; type++)
        read.max_ammo[type] = table->Cell(1, ammo[type]).AsInt();
    for (int level = 0; level < ZRV_RPG_ZorvanCharacteristics::LEVELS; level++) {
        char title[16];
        // Builds the column titles level by level: level 0 reads "Energy0" and "Attack0", level 1
        // "Energy1" and "Attack1".
        snprintf(title, sizeof(title), "Energy%d", level);
        read.capsule_holders[level] = table->Cell(1, title).AsInt();
        snprintf(title, sizeof(title), "Attack%d", level);
        read.attack_bonus[level] = table->Cell(1, title).AsFloat();
    }
    read.clan = table->Cell(1, "Clan").AsInt();
    read.health = table->Cell(1, "Health").AsInt();
    m_zorvan = read;
}

// Row p + 1 is power p; columns 1-4, 5-8, 9-12 and 13-16 hold levels 0-3 of one value.
void ZRV_RPG_Server::setPowersFile(const ZRV_DT_String& file)
{
    nXmlSpreadSheet sheet;
    const nXmlTable* grid = openTable(sheet, file);
    if (!grid)
        return;
    // A reference, so the values go straight into the live characteristics, not through a copy as
    // in setZorvanFile.
    ZRV_RPG_ZorvanCharacteristics& z = m_zorvan;
    // Rows are found by number, so the grid needs one for each power below the titles, in the
    // order of getPowerType. Durations and texts exist for each power and can share this loop.
    for (int power = 0; power < RPG_POWER_NUMBER; power++) {
        readLevels(*grid, power + 1, 1, z.durations[power], asDouble);
        readLevels(*grid, power + 1, 13, z.power_texts[power], asText);
    }
    // Columns 5-8 mean something different for each power, hence a line for each. Row 9 is power
    // 8, "Regeneration", whose level 2 stands in column 5 + 2 = 7. Row 8, "Puppet", has no such
    // value.
    readLevels(*grid, 1, 5, z.speed_factors, asDouble);
    readLevels(*grid, 2, 5, z.telekinesis_values, asFloat);
    readLevels(*grid, 3, 5, z.cloaking_factors, asFloat);
    readLevels(*grid, 4, 5, z.shield_absorption, asInt);
    readLevels(*grid, 5, 5, z.teleport_range, asFloat);
    // Teleport alone uses the third group: its minimum for level 3 is in row 5, column 9 + 3 = 12.
    readLevels(*grid, 5, 9, z.teleport_minimum, asFloat);
    readLevels(*grid, 6, 5, z.attack_explosions, asText);
    readLevels(*grid, 7, 5, z.stop_time_range, asFloat);
    readLevels(*grid, 9, 5, z.regeneration, asInt);
}
