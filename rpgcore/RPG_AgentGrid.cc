/*
 * Files each agent under the one ground cell that holds its box's centre, and answers sphere
 * queries from those cells. A query reaches out by the largest half diagonal seen, to catch
 * spheres that overlap from neighbouring cells. Entries are found again through the cell key and
 * slot stored in the agent, which insert and erase must keep right. collect gathers into member
 * buffers, so a grid serves one query at a time.
 */
#include "rpgcore/RPG_AgentGrid.h"
#include "rpgcore/RPG_Agent.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float CELL_SIZE = 16.0f;
// Cell indices stay well inside 32 bits; coordinates beyond go to the outside cell.
constexpr float FARTHEST = 1.0e8f;

}  // namespace

std::uint64_t RPG_AgentGrid::keyOf(int x, int z)
{
    // The offset makes negative indices positive. Indices are at most 6.25 million in size, so no
    // key equals NOWHERE or OUTSIDE.
    return (std::uint64_t(std::uint32_t(x + 0x40000000)) << 32) | std::uint32_t(z + 0x40000000);
}

bool RPG_AgentGrid::cellIndex(float coordinate, int& index)
{
    // Negated so that NaN fails too.
    if (!(std::fabs(coordinate) < FARTHEST))
        return false;
    // Truncation would put -1 and 1 in one cell; floor gives cells -1 and 0.
    index = int(std::floor(coordinate / CELL_SIZE));
    return true;
}

std::uint64_t RPG_AgentGrid::keyOf(const Entry& entry) const
{
    int x = 0, z = 0;
    if (!cellIndex(entry.centre.x, x) || !cellIndex(entry.centre.z, z) || !std::isfinite(entry.centre.y) ||
        !std::isfinite(entry.halfDiagonal))
        return OUTSIDE;
    return keyOf(x, z);
}

RPG_AgentGrid::Entry RPG_AgentGrid::entryFor(RPG_Agent* agent, const bbox3& box, std::uint64_t order) const
{
    return Entry{box.center(), 0.5f * box.diagonal_size(), order, agent};
}

void RPG_AgentGrid::add(RPG_Agent* agent, const bbox3& box)
{
    agent->m_u_gridOrder = m_u_nextOrder++;
    agent->m_u_gridCell = NOWHERE;
    if (!box.isempty())
        insert(entryFor(agent, box, agent->m_u_gridOrder));
}

void RPG_AgentGrid::move(RPG_Agent* agent, const bbox3& box)
{
    if (box.isempty()) {
        erase(agent);
        return;
    }
    // The order is kept, so moving does not change an agent's place in the results.
    const Entry entry = entryFor(agent, box, agent->m_u_gridOrder);
    if (agent->m_u_gridCell != NOWHERE && agent->m_u_gridCell == keyOf(entry)) {
        m_cells[agent->m_u_gridCell][agent->m_i_gridSlot] = entry;
        // Too large a value only widens queries; too small a one would miss agents.
        m_f_largestHalfDiagonal = std::max(m_f_largestHalfDiagonal, entry.halfDiagonal);
        return;
    }
    erase(agent);
    insert(entry);
}

void RPG_AgentGrid::remove(RPG_Agent* agent)
{
    erase(agent);
}

void RPG_AgentGrid::insert(const Entry& entry)
{
    const std::uint64_t key = keyOf(entry);
    Cell& cell = m_cells[key];
    entry.agent->m_u_gridCell = key;
    entry.agent->m_i_gridSlot = cell.size();
    cell.push_back(entry);
    if (key != OUTSIDE)
        m_f_largestHalfDiagonal = std::max(m_f_largestHalfDiagonal, entry.halfDiagonal);
}

void RPG_AgentGrid::erase(RPG_Agent* agent)
{
    if (agent->m_u_gridCell == NOWHERE)
        return;
    const auto found = m_cells.find(agent->m_u_gridCell);
    Cell& cell = found->second;
    const size_t slot = agent->m_i_gridSlot;
    // The last entry fills the gap, so its agent's stored slot must follow.
    if (slot + 1 != cell.size()) {
        cell[slot] = cell.back();
        cell[slot].agent->m_i_gridSlot = slot;
    }
    cell.pop_back();
    // collect takes the size of m_cells as the number of occupied cells, so an emptied one must
    // go.
    if (cell.empty())
        m_cells.erase(found);
    agent->m_u_gridCell = NOWHERE;
}

// As the engine's sphere visitor tests an element box.
void RPG_AgentGrid::test(const Cell& cell, const vector3& centre, float radius, const RPG_Agent* excluded)
{
    for (const Entry& entry : cell) {
        const float reach = radius + entry.halfDiagonal;
        // A negative reach must fail first, as squaring would turn -2 into 4.
        if (reach >= 0.0f && (entry.centre - centre).lensquared() <= reach * reach && entry.agent != excluded)
        {
            // Order 5 at place 2 gives 83886082: it sorts by order, and the low 24 bits give back
            // the 2.
            m_arr_ranks.push_back((entry.order << RANK_BITS) | m_arr_found.size());
            m_arr_found.push_back(entry.agent);
        }
    }
}

void RPG_AgentGrid::collect(const vector3& centre, float radius, nArray<RPG_Agent*>& out, const RPG_Agent* excluded)
{
    m_arr_found.clear();
    m_arr_ranks.clear();
    const float reach = radius + m_f_largestHalfDiagonal;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    const bool bounded = reach >= 0.0f && cellIndex(centre.x - reach, x0) && cellIndex(centre.x + reach, x1) &&
                         cellIndex(centre.z - reach, z0) && cellIndex(centre.z + reach, z1);
    // Looks cells up singly only when they are no more than the occupied ones. With centre.x 20
    // and reach 8, x spans 12 to 28, cells 0 to 1. The product is taken in double because it can
    // exceed an int.
    if (bounded && double(x1 - x0 + 1) * double(z1 - z0 + 1) <= double(m_cells.size())) {
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                const auto found = m_cells.find(keyOf(x, z));
                if (found != m_cells.end())
                    test(found->second, centre, radius, excluded);
            }
        }
        const auto outside = m_cells.find(OUTSIDE);
        if (outside != m_cells.end())
            test(outside->second, centre, radius, excluded);
    } else if (reach >= 0.0f) {
        for (const auto& cell : m_cells)
            test(cell.second, centre, radius, excluded);
    }
    const std::uint64_t places = std::uint64_t(1) << RANK_BITS;
    // Ranks work only while places fit in 24 bits and orders in 40; otherwise the agents
    // themselves are sorted.
    if (m_arr_found.size() < places && m_u_nextOrder < (std::uint64_t(1) << (64 - RANK_BITS))) {
        std::sort(m_arr_ranks.begin(), m_arr_ranks.end());
        for (const std::uint64_t rank : m_arr_ranks)
            out.Append(m_arr_found[size_t(rank & (places - 1))]);
        return;
    }
    std::sort(m_arr_found.begin(), m_arr_found.end(),
              [](const RPG_Agent* a, const RPG_Agent* b) { return a->m_u_gridOrder < b->m_u_gridOrder; });
    for (RPG_Agent* agent : m_arr_found)
        out.Append(agent);
}
