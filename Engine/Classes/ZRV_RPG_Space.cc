/*
 * Holds the role-playing state of one level: its world, the item pools of the shop and the
 * enemies, the enemy counts and the named parameters. Restored state has to be in place before
 * open, which fills the pools from the items file only if both are empty. While the space is open,
 * trigger steps the world, and taking or dropping items lowers the stocks. SaveCmds writes what
 * differs from a fresh level as script commands, so a pool entry's maximum is kept beside its
 * stock to show whether it was touched.
 */
#include "ZRV_RPG_Space.h"
#include "ZRV_RPG_Server.h"
#include "gui/nguiwidget.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"
#include "xml/nxmlspreadsheet.h"
#include <algorithm>
#include <vector>

ZRV_RPG_Space::ZRV_RPG_Space() : m_world(this), m_map_param_names(32)
{
}

ZRV_RPG_Space::~ZRV_RPG_Space()
{
    // Has no effect if the space was closed before, as close tests isOpened.
    close();
}

// Pools restored from a saved level keep their stocks; the file is read
// only when nothing was restored.
bool ZRV_RPG_Space::open()
{
    n_printf("ZRV_RPG_Space: Opening RPG space!\n");
    createAgentsNode("rpg");
    if (!m_str_items_file.IsEmpty() && m_arr_items_shop.Empty() && m_arr_items_enemy.Empty())
        loadItemsFile();
    // A restored level brings its kill count along, so the total starts there and is not below the
    // number killed.
    m_i_enemies = m_i_killed_enemies;
    return setOpened();
}

// The agents die with their node and take their role-playing agents out of the world.
void ZRV_RPG_Space::close()
{
    if (!isOpened())
        return;
    n_printf("ZRV_RPG_Space: Closing RPG space!\n");
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    m_i_enemies = 0;
    m_i_living_enemies = 0;
    clearOpened();
}

void ZRV_RPG_Space::trigger(double frameTime)
{
    // Pending owner requests come before the world's step, so that the step works with the owners
    // they set.
    if (!m_arr_owner_requests.Empty())
        resolveOwners();
    m_world.trigger(frameTime);
}

void ZRV_RPG_Space::loadItemsFile()
{
    nXmlSpreadSheet sheet;
    sheet.SetFilename(m_str_items_file.Get());
    if (!sheet.Open())
        n_error("nXmlSpreadSheet: can't load '%s'\n", m_str_items_file.Get());
    if (sheet.NumTables() != 1) {
        n_printf("ZRV_RPG_Space: Items file '%s' must contain exactly one table with items.\n", m_str_items_file.Get());
        return;
    }
    const nXmlTable* table = sheet.TableAt(0);
    if (table->NumRows() < 2) {
        n_printf("ZRV_RPG_Space: Items list '%s' is empty!\n", table->Name().Get());
        return;
    }
    for (int r = 1; r < table->NumRows(); r++) {
        const ZRV_DT_String id = table->Cell(r, "ID").AsString();
        // The stock starts at the maximum, which is what stocksChanged takes as untouched.
        const int stock = table->Cell(r, "Max").AsInt();
        // Any source other than exactly "enemy" puts the item in the shop pool, and only there is
        // "Swing" read.
        if (table->Cell(r, "Source").AsString() == "enemy")
            addEnemyItem(id, stock, stock);
        else
            addShopItem(id, stock, stock, table->Cell(r, "Swing").AsVector3());
    }
}

void ZRV_RPG_Space::addShopItem(const ZRV_DT_String& id, int maximum, int stock, const vector3& swing)
{
    ZRV_RPG_ItemEntry& entry = m_arr_items_shop.Append(ZRV_RPG_ItemEntry());
    entry.id = id;
    entry.maximum = maximum;
    entry.stock = stock;
    entry.swing = swing;
}

void ZRV_RPG_Space::addEnemyItem(const ZRV_DT_String& id, int maximum, int stock)
{
    ZRV_RPG_ItemEntry& entry = m_arr_items_enemy.Append(ZRV_RPG_ItemEntry());
    entry.id = id;
    entry.maximum = maximum;
    entry.stock = stock;
}

bool ZRV_RPG_Space::takeShopItem(int index)
{
    // A reference, so the decrement reaches the pool. The index is not tested here and must be
    // that of an existing shop entry.
    ZRV_RPG_ItemEntry& entry = m_arr_items_shop[index];
    if (entry.stock < 1)
        return false;
    entry.stock--;
    return true;
}

// The living enemies share the pool: each gets its part, give or take 90 %,
// and a part below one piece is a chance of one.
int ZRV_RPG_Space::enemyLoot(const ZRV_RPG_ItemEntry& entry) const
{
    const int stock = entry.stock;
    const int living = m_i_living_enemies;
    if (living <= 0)
        return stock;
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    int count = stock / living;
    // random(20) - 10 runs from -9 to 10. With a stock of 25 and 10 living enemies, count is 2 and
    // the result lies between 2 - 18 / 10 = 1 and 2 + 20 / 10 = 4. Integer division rounds the
    // reduction towards zero, so at least one piece is left.
    if (count != 0)
        return count + count * (server->random(20) - 10) / 10;
    // With a stock of 3 and 10 living enemies the limit is 30, so draws of 1 to 29 give a piece.
    return server->random(100) < int(stock * 100.0 / living) ? 1 : 0;
}

int ZRV_RPG_Space::dropEnemyItems(nArray<ZRV_DT_String>& out)
{
    for (ZRV_RPG_ItemEntry& entry : m_arr_items_enemy) {
        if (entry.stock <= 0)
            continue;
        int count = enemyLoot(entry);
        if (count <= 0)
            continue;
        // The upward spread can exceed what is left: one living enemy and a stock of 5 may give
        // 10, which is cut to 5.
        count = std::min(count, entry.stock);
        entry.stock -= count;
        // An item appears once for each piece dropped, not once with a count.
        for (int i = 0; i < count; i++)
            out.Append(entry.id);
    }
    // Entries that were in the array before the call are counted too.
    return out.Size();
}

void ZRV_RPG_Space::setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value)
{
    if (const int* index = m_map_param_names.Find(name.Get())) {
        m_arr_param_values[*index] = value;
        return;
    }
    // The size before the append is the index the new value will get, so the name is added first.
    // Values are not removed here, which keeps the stored indices right.
    m_map_param_names.Add(name.Get(), m_arr_param_values.Size());
    m_arr_param_values.Append(value);
}

const ZRV_DT_Parameter& ZRV_RPG_Space::getParam(const ZRV_DT_String& name) const
{
    const int* index = m_map_param_names.Find(name.Get());
    n_assert(index);
    return m_arr_param_values[*index];
}

void ZRV_RPG_Space::toggleDebug()
{
    m_b_debug = !m_b_debug;
    // The debug window must already exist under this path; the flag is flipped first and the
    // widget then follows it.
    nRoot* widget = nKernelServer::Instance()->Lookup("/gui/mainwnd/rpg");
    n_assert(widget);
    m_b_debug ? static_cast<nGuiWidget*>(widget)->Show() : static_cast<nGuiWidget*>(widget)->Hide();
}

bool ZRV_RPG_Space::stocksChanged() const
{
    // One changed entry in either pool makes SaveCmds write both, because open skips the items
    // file as soon as one pool has entries.
    for (const ZRV_RPG_ItemEntry& entry : m_arr_items_shop)
        if (entry.stock != entry.maximum)
            return true;
    for (const ZRV_RPG_ItemEntry& entry : m_arr_items_enemy)
        if (entry.stock != entry.maximum)
            return true;
    return false;
}

// Untouched pools are not written: the items file is read again at open.
bool ZRV_RPG_Space::SaveCmds(nPersistServer* ps)
{
    if (!ZRV_Space::SaveCmds(ps))
        return false;
    nCmd* cmd;
    if (!m_str_items_file.IsEmpty()) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'I', 'F', '_'));
        cmd->In()->SetS(m_str_items_file.Get());
        ps->PutCmd(cmd);
    }
    if (stocksChanged()) {
        for (const ZRV_RPG_ItemEntry& entry : m_arr_items_shop) {
            cmd = ps->GetCmd(this, MAKE_FOURCC('A', 'S', 'I', 'T'));
            cmd->In()->SetS(entry.id.Get());
            cmd->In()->SetI(entry.maximum);
            cmd->In()->SetI(entry.stock);
            cmd->In()->SetI(int(entry.swing.x));
            cmd->In()->SetI(int(entry.swing.y));
            cmd->In()->SetI(int(entry.swing.z));
            ps->PutCmd(cmd);
        }
        for (const ZRV_RPG_ItemEntry& entry : m_arr_items_enemy) {
            cmd = ps->GetCmd(this, MAKE_FOURCC('A', 'E', 'I', 'T'));
            cmd->In()->SetS(entry.id.Get());
            cmd->In()->SetI(entry.maximum);
            cmd->In()->SetI(entry.stock);
            ps->PutCmd(cmd);
        }
    }
    // The map leads from name to index; this turns it round, so that parameters are saved in the
    // order they were first set. The pointers borrow the map's own keys, so the map must not
    // change before the loop below is done.
    std::vector<const char*> names(size_t(m_arr_param_values.Size()));
    for (const auto& name : m_map_param_names)
        names[size_t(name.second)] = name.first.c_str();
    for (int i = 0; i < m_arr_param_values.Size(); i++) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'P', 'R', 'M'));
        cmd->In()->SetS(names[size_t(i)]);
        cmd->In()->SetS("bool");
        cmd->In()->SetS(m_arr_param_values[i].getBool() ? "true" : "false");
        ps->PutCmd(cmd);
    }
    // Zero is left out, being the count of a fresh level; open bases the enemy total on this
    // number.
    if (m_i_killed_enemies != 0) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'K', 'E', 'N'));
        cmd->In()->SetI(m_i_killed_enemies);
        ps->PutCmd(cmd);
    }
    return true;
}
