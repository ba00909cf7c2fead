#ifndef RPG_AGENTGRID_H
#define RPG_AGENTGRID_H
// The agents of a role-playing world in square cells of the ground (x and z),
// for sphere queries whose cost follows the area asked for, not the number
// of agents. Each agent's box counts as the sphere around it (the box's
// centre, half its diagonal), as the engine's sphere visitor has it; the
// results come in the order in which the agents were added.
#include "kernel/narray.h"
#include "math/bbox.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

class RPG_Agent;

class RPG_AgentGrid
{
public:
    void add(RPG_Agent* agent, const bbox3& box);
    void move(RPG_Agent* agent, const bbox3& box);
    void remove(RPG_Agent* agent);
    // Appends the agents whose sphere meets the query sphere, except `excluded`.
    void collect(const vector3& centre, float radius, nArray<RPG_Agent*>& out, const RPG_Agent* excluded);

private:
    struct Entry
    {
        vector3 centre;
        float halfDiagonal;
        std::uint64_t order;
        RPG_Agent* agent;
    };
    using Cell = std::vector<Entry>;
    // Boxes that are empty are never found and live in no cell; boxes too
    // far out or not finite share one cell that every query looks through.
    static constexpr std::uint64_t NOWHERE = ~std::uint64_t(0);
    static constexpr std::uint64_t OUTSIDE = NOWHERE - 1;
    static constexpr int RANK_BITS = 24;

    static std::uint64_t keyOf(int x, int z);
    static bool cellIndex(float coordinate, int& index);
    std::uint64_t keyOf(const Entry& entry) const;
    void insert(const Entry& entry);
    void erase(RPG_Agent* agent);
    Entry entryFor(RPG_Agent* agent, const bbox3& box, std::uint64_t order) const;
    void test(const Cell& cell, const vector3& centre, float radius, const RPG_Agent* excluded);

    std::unordered_map<std::uint64_t, Cell> m_cells;
    // What a query found, and for sorting it the adding order with the place
    // of the find in the low RANK_BITS (plain numbers sort fastest).
    std::vector<RPG_Agent*> m_arr_found;
    std::vector<std::uint64_t> m_arr_ranks;
    float m_f_largestHalfDiagonal = 0.0f;
    std::uint64_t m_u_nextOrder = 0;
};

#endif
