#ifndef N_SPHEREGRID_H
#define N_SPHEREGRID_H
// Elements in square cells of the ground (x and z), for sphere queries whose
// cost follows the area asked for, not the number of elements. Each
// element's box counts as the sphere around it (the box's centre, half its
// diagonal), as nSphereVisitor tests it; results come in the order in which
// the elements were added, as an nAabbTree reports them.
//
// T keeps its place in a member `nSphereGridPlace m_gridPlace` that the grid
// may reach (a friend declaration); the place is the grid's alone.
#include "kernel/narray.h"
#include "math/bbox.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct nSphereGridPlace
{
    static constexpr std::uint64_t NOWHERE = ~std::uint64_t(0);  // in no cell
    std::uint64_t cell = NOWHERE;
    std::size_t slot = 0;
    std::uint64_t order = 0;  // of adding
};

template <class T> class nSphereGrid
{
public:
    explicit nSphereGrid(float cellSize) : m_f_cellSize(cellSize) {}

    void add(T* element, const bbox3& box);
    void move(T* element, const bbox3& box);
    void remove(T* element);
    // Appends the elements whose sphere meets the query sphere, except `excluded`.
    void collect(const vector3& centre, float radius, nArray<T*>& out, const T* excluded);

private:
    struct Entry
    {
        vector3 centre;
        float halfDiagonal;
        std::uint64_t order;
        T* element;
    };
    using Cell = std::vector<Entry>;
    // Boxes that are empty are never found and live in no cell; boxes too
    // far out or not finite share one cell that every query looks through.
    static constexpr std::uint64_t NOWHERE = nSphereGridPlace::NOWHERE;
    static constexpr std::uint64_t OUTSIDE = NOWHERE - 1;
    static constexpr int RANK_BITS = 24;
    // Cell indices stay well inside 32 bits; coordinates beyond go to the outside cell.
    static constexpr float FARTHEST = 1.0e8f;

    static std::uint64_t keyOf(int x, int z)
    {
        return (std::uint64_t(std::uint32_t(x + 0x40000000)) << 32) | std::uint32_t(z + 0x40000000);
    }
    bool cellIndex(float coordinate, int& index) const
    {
        if (!(std::fabs(coordinate) < FARTHEST))
            return false;
        index = int(std::floor(coordinate / m_f_cellSize));
        return true;
    }
    std::uint64_t keyOf(const Entry& entry) const;
    void insert(const Entry& entry);
    void erase(T* element);
    static Entry entryFor(T* element, const bbox3& box, std::uint64_t order)
    {
        return Entry{box.center(), 0.5f * box.diagonal_size(), order, element};
    }
    void test(const Cell& cell, const vector3& centre, float radius, const T* excluded);

    float m_f_cellSize;
    std::unordered_map<std::uint64_t, Cell> m_cells;
    // What a query found, and for sorting it the adding order with the place
    // of the find in the low RANK_BITS (plain numbers sort fastest).
    std::vector<T*> m_arr_found;
    std::vector<std::uint64_t> m_arr_ranks;
    float m_f_largestHalfDiagonal = 0.0f;
    std::uint64_t m_u_nextOrder = 0;
};

template <class T> std::uint64_t nSphereGrid<T>::keyOf(const Entry& entry) const
{
    int x = 0, z = 0;
    if (!cellIndex(entry.centre.x, x) || !cellIndex(entry.centre.z, z) || !std::isfinite(entry.centre.y) ||
        !std::isfinite(entry.halfDiagonal))
        return OUTSIDE;
    return keyOf(x, z);
}

template <class T> void nSphereGrid<T>::add(T* element, const bbox3& box)
{
    nSphereGridPlace& place = element->m_gridPlace;
    place.order = m_u_nextOrder++;
    place.cell = NOWHERE;
    if (!box.isempty())
        insert(entryFor(element, box, place.order));
}

template <class T> void nSphereGrid<T>::move(T* element, const bbox3& box)
{
    if (box.isempty()) {
        erase(element);
        return;
    }
    const nSphereGridPlace& place = element->m_gridPlace;
    const Entry entry = entryFor(element, box, place.order);
    if (place.cell != NOWHERE && place.cell == keyOf(entry)) {
        m_cells[place.cell][place.slot] = entry;
        m_f_largestHalfDiagonal = std::max(m_f_largestHalfDiagonal, entry.halfDiagonal);
        return;
    }
    erase(element);
    insert(entry);
}

template <class T> void nSphereGrid<T>::remove(T* element)
{
    erase(element);
}

template <class T> void nSphereGrid<T>::insert(const Entry& entry)
{
    const std::uint64_t key = keyOf(entry);
    Cell& cell = m_cells[key];
    entry.element->m_gridPlace.cell = key;
    entry.element->m_gridPlace.slot = cell.size();
    cell.push_back(entry);
    if (key != OUTSIDE)
        m_f_largestHalfDiagonal = std::max(m_f_largestHalfDiagonal, entry.halfDiagonal);
}

template <class T> void nSphereGrid<T>::erase(T* element)
{
    nSphereGridPlace& place = element->m_gridPlace;
    if (place.cell == NOWHERE)
        return;
    const auto found = m_cells.find(place.cell);
    Cell& cell = found->second;
    const size_t slot = place.slot;
    if (slot + 1 != cell.size()) {
        cell[slot] = cell.back();
        cell[slot].element->m_gridPlace.slot = slot;
    }
    cell.pop_back();
    if (cell.empty())
        m_cells.erase(found);
    place.cell = NOWHERE;
}

// As nSphereVisitor tests an element box.
template <class T> void nSphereGrid<T>::test(const Cell& cell, const vector3& centre, float radius, const T* excluded)
{
    for (const Entry& entry : cell) {
        const float reach = radius + entry.halfDiagonal;
        if (reach >= 0.0f && (entry.centre - centre).lensquared() <= reach * reach && entry.element != excluded) {
            m_arr_ranks.push_back((entry.order << RANK_BITS) | m_arr_found.size());
            m_arr_found.push_back(entry.element);
        }
    }
}

template <class T>
void nSphereGrid<T>::collect(const vector3& centre, float radius, nArray<T*>& out, const T* excluded)
{
    m_arr_found.clear();
    m_arr_ranks.clear();
    const float reach = radius + m_f_largestHalfDiagonal;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    const bool bounded = reach >= 0.0f && cellIndex(centre.x - reach, x0) && cellIndex(centre.x + reach, x1) &&
                         cellIndex(centre.z - reach, z0) && cellIndex(centre.z + reach, z1);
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
    if (m_arr_found.size() < places && m_u_nextOrder < (std::uint64_t(1) << (64 - RANK_BITS))) {
        std::sort(m_arr_ranks.begin(), m_arr_ranks.end());
        for (const std::uint64_t rank : m_arr_ranks)
            out.Append(m_arr_found[size_t(rank & (places - 1))]);
        return;
    }
    std::sort(m_arr_found.begin(), m_arr_found.end(),
              [](const T* a, const T* b) { return a->m_gridPlace.order < b->m_gridPlace.order; });
    for (T* element : m_arr_found)
        out.Append(element);
}

#endif
