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
#include <bit>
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
    // The spheres side by side, so that a query streams them; who they are
    // only where one is found.
    struct Sphere
    {
        vector3 centre;
        float halfDiagonal;
    };
    struct Member
    {
        std::uint64_t order;
        T* element;
    };
    struct Cell
    {
        std::vector<Sphere> spheres;
        std::vector<Member> members;
        void put(std::size_t slot, const Entry& entry)
        {
            spheres[slot] = Sphere{entry.centre, entry.halfDiagonal};
            members[slot] = Member{entry.order, entry.element};
        }
    };
    // Boxes that are empty are never found and live in no cell; boxes too
    // far out or not finite share one cell that every query looks through.
    static constexpr std::uint64_t NOWHERE = nSphereGridPlace::NOWHERE;
    static constexpr std::uint64_t OUTSIDE = NOWHERE - 1;
    static constexpr int RANK_BITS = 24;
    // From this many finds on, ranks are sorted a byte of the order at a time.
    static constexpr std::size_t RADIX_SORT_FROM = 64;
    // Cell indices stay well inside 32 bits; coordinates beyond go to the outside cell.
    static constexpr float FARTHEST = 1.0e8f;
    static constexpr std::uint32_t KEY_BIAS = 0x40000000;
    // The dense area of cells grows to hold new cells while it has at most
    // this many cells, plus some per element; cells beyond live in a map.
    static constexpr double DENSE_CELLS = 4096.0;
    static constexpr double DENSE_CELLS_PER_ELEMENT = 8.0;

    static std::uint64_t keyOf(int x, int z)
    {
        return (std::uint64_t(std::uint32_t(x + KEY_BIAS)) << 32) | std::uint32_t(z + KEY_BIAS);
    }
    static int xOf(std::uint64_t key) { return int(std::uint32_t(key >> 32) - KEY_BIAS); }
    static int zOf(std::uint64_t key) { return int(std::uint32_t(key) - KEY_BIAS); }
    bool cellIndex(float coordinate, int& index) const
    {
        if (!(std::fabs(coordinate) < FARTHEST))
            return false;
        index = int(std::floor(coordinate / m_f_cellSize));
        return true;
    }
    bool isDense(int x, int z) const
    {
        return x >= m_i_denseX && x < m_i_denseX + m_i_denseWidth && z >= m_i_denseZ &&
               z < m_i_denseZ + m_i_denseDepth;
    }
    Cell& denseCell(int x, int z)
    {
        return m_arr_dense[std::size_t(x - m_i_denseX) * std::size_t(m_i_denseDepth) + std::size_t(z - m_i_denseZ)];
    }
    // The cell of `key`, made if it is not there yet.
    Cell& cellOf(std::uint64_t key)
    {
        if (key == OUTSIDE)
            return m_outside;
        if (isDense(xOf(key), zOf(key)))
            return denseCell(xOf(key), zOf(key));
        return m_farCells[key];
    }
    void growDenseTo(int x, int z);
    std::uint64_t keyOf(const Entry& entry) const;
    void insert(const Entry& entry);
    void erase(T* element);
    static Entry entryFor(T* element, const bbox3& box, std::uint64_t order)
    {
        return Entry{box.center(), 0.5f * box.diagonal_size(), order, element};
    }
    void test(const Cell& cell, const vector3& centre, float radius, const T* excluded);
    void testRange(int x0, int x1, int z0, int z1, const vector3& centre, float radius, const T* excluded);
    void testAll(const vector3& centre, float radius, const T* excluded);
    void sortRanks();

    float m_f_cellSize;
    // Cells of the rectangle [x, x + width) x [z, z + depth), rows along z.
    std::vector<Cell> m_arr_dense;
    int m_i_denseX = 0, m_i_denseZ = 0, m_i_denseWidth = 0, m_i_denseDepth = 0;
    // Cells outside the dense area that hold elements.
    std::unordered_map<std::uint64_t, Cell> m_farCells;
    Cell m_outside;
    std::size_t m_u_elements = 0;
    // What a query found, and for sorting it the adding order with the place
    // of the find in the low RANK_BITS (plain numbers sort fastest).
    std::vector<T*> m_arr_found;
    std::vector<std::uint64_t> m_arr_ranks;
    std::vector<std::uint64_t> m_arr_sorting;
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
        cellOf(place.cell).put(place.slot, entry);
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

// The range [first, first + count) stretched to take in `index`, with half
// as much again to spare on the side where it grew.
inline void nSphereGridStretch(long long& first, long long& count, int index)
{
    const long long last = first + count - 1;
    if (index < first) {
        first = index - (last - index + 1) / 2;
        count = last - first + 1;
    } else if (index > last) {
        count = index + (index - first + 1) / 2 - first + 1;
    }
}

// Grows the dense area to take in cell (x, z) unless it would get too large;
// cells of the map that then fall inside move in.
template <class T> void nSphereGrid<T>::growDenseTo(int x, int z)
{
    long long newX = x, newWidth = 1, newZ = z, newDepth = 1;
    if (!m_arr_dense.empty()) {
        newX = m_i_denseX;
        newWidth = m_i_denseWidth;
        newZ = m_i_denseZ;
        newDepth = m_i_denseDepth;
        nSphereGridStretch(newX, newWidth, x);
        nSphereGridStretch(newZ, newDepth, z);
    }
    if (double(newWidth) * double(newDepth) > DENSE_CELLS + DENSE_CELLS_PER_ELEMENT * double(m_u_elements))
        return;
    std::vector<Cell> dense(std::size_t(newWidth * newDepth));
    for (int cx = 0; cx < m_i_denseWidth; ++cx)
        for (int cz = 0; cz < m_i_denseDepth; ++cz)
            dense[std::size_t((m_i_denseX + cx - newX) * newDepth + (m_i_denseZ + cz - newZ))] =
                std::move(m_arr_dense[std::size_t(cx) * std::size_t(m_i_denseDepth) + std::size_t(cz)]);
    m_arr_dense = std::move(dense);
    m_i_denseX = int(newX);
    m_i_denseZ = int(newZ);
    m_i_denseWidth = int(newWidth);
    m_i_denseDepth = int(newDepth);
    for (auto far = m_farCells.begin(); far != m_farCells.end();) {
        if (isDense(xOf(far->first), zOf(far->first))) {
            denseCell(xOf(far->first), zOf(far->first)) = std::move(far->second);
            far = m_farCells.erase(far);
        } else {
            ++far;
        }
    }
}

template <class T> void nSphereGrid<T>::insert(const Entry& entry)
{
    const std::uint64_t key = keyOf(entry);
    ++m_u_elements;
    if (key != OUTSIDE && !isDense(xOf(key), zOf(key)))
        growDenseTo(xOf(key), zOf(key));
    Cell& cell = cellOf(key);
    entry.element->m_gridPlace.cell = key;
    entry.element->m_gridPlace.slot = cell.spheres.size();
    cell.spheres.push_back(Sphere{entry.centre, entry.halfDiagonal});
    cell.members.push_back(Member{entry.order, entry.element});
    if (key != OUTSIDE)
        m_f_largestHalfDiagonal = std::max(m_f_largestHalfDiagonal, entry.halfDiagonal);
}

template <class T> void nSphereGrid<T>::erase(T* element)
{
    nSphereGridPlace& place = element->m_gridPlace;
    if (place.cell == NOWHERE)
        return;
    Cell& cell = cellOf(place.cell);
    const size_t slot = place.slot;
    if (slot + 1 != cell.spheres.size()) {
        cell.spheres[slot] = cell.spheres.back();
        cell.members[slot] = cell.members.back();
        cell.members[slot].element->m_gridPlace.slot = slot;
    }
    cell.spheres.pop_back();
    cell.members.pop_back();
    if (cell.spheres.empty() && place.cell != OUTSIDE && !isDense(xOf(place.cell), zOf(place.cell)))
        m_farCells.erase(place.cell);
    place.cell = NOWHERE;
    --m_u_elements;
}

// As nSphereVisitor tests an element box.
template <class T> void nSphereGrid<T>::test(const Cell& cell, const vector3& centre, float radius, const T* excluded)
{
    const Sphere* const spheres = cell.spheres.data();
    const Member* const members = cell.members.data();
    const std::size_t count = cell.spheres.size();
    for (std::size_t i = 0; i < count; ++i) {
        const float reach = radius + spheres[i].halfDiagonal;
        if (reach >= 0.0f && (spheres[i].centre - centre).lensquared() <= reach * reach &&
            members[i].element != excluded) {
            m_arr_ranks.push_back((members[i].order << RANK_BITS) | m_arr_found.size());
            m_arr_found.push_back(members[i].element);
        }
    }
}

// Tests the cells of [x0, x1] x [z0, z1] and the outside cell.
template <class T>
void nSphereGrid<T>::testRange(int x0, int x1, int z0, int z1, const vector3& centre, float radius, const T* excluded)
{
    const int xFrom = std::max(x0, m_i_denseX), xTo = std::min(x1, m_i_denseX + m_i_denseWidth - 1);
    const int zFrom = std::max(z0, m_i_denseZ), zTo = std::min(z1, m_i_denseZ + m_i_denseDepth - 1);
    for (int x = xFrom; x <= xTo && zFrom <= zTo; ++x) {
        const Cell* row = &denseCell(x, zFrom);
        for (int z = zFrom; z <= zTo; ++z)
            test(row[z - zFrom], centre, radius, excluded);
    }
    if (!m_farCells.empty()) {
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                if (isDense(x, z))
                    continue;
                const auto found = m_farCells.find(keyOf(x, z));
                if (found != m_farCells.end())
                    test(found->second, centre, radius, excluded);
            }
        }
    }
    test(m_outside, centre, radius, excluded);
}

template <class T> void nSphereGrid<T>::testAll(const vector3& centre, float radius, const T* excluded)
{
    for (const Cell& cell : m_arr_dense)
        test(cell, centre, radius, excluded);
    for (const auto& cell : m_farCells)
        test(cell.second, centre, radius, excluded);
    test(m_outside, centre, radius, excluded);
}

// Orders are unique, so sorting by the order bits alone sorts the ranks.
template <class T> void nSphereGrid<T>::sortRanks()
{
    const std::size_t count = m_arr_ranks.size();
    if (count < RADIX_SORT_FROM) {
        std::sort(m_arr_ranks.begin(), m_arr_ranks.end());
        return;
    }
    const int orderBits = int(std::bit_width(m_u_nextOrder));
    m_arr_sorting.resize(count);
    for (int shift = RANK_BITS; shift < RANK_BITS + orderBits; shift += 8) {
        std::uint32_t starts[257] = {};
        for (const std::uint64_t rank : m_arr_ranks)
            ++starts[((rank >> shift) & 255) + 1];
        for (int digit = 1; digit < 257; ++digit)
            starts[digit] += starts[digit - 1];
        for (const std::uint64_t rank : m_arr_ranks)
            m_arr_sorting[starts[(rank >> shift) & 255]++] = rank;
        m_arr_ranks.swap(m_arr_sorting);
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
    const double cells = double(m_arr_dense.size()) + double(m_farCells.size()) + 1.0;
    if (bounded && double(x1 - x0 + 1) * double(z1 - z0 + 1) <= cells) {
        testRange(x0, x1, z0, z1, centre, radius, excluded);
    } else if (reach >= 0.0f) {
        testAll(centre, radius, excluded);
    }
    const std::uint64_t places = std::uint64_t(1) << RANK_BITS;
    if (m_arr_found.size() < places && m_u_nextOrder < (std::uint64_t(1) << (64 - RANK_BITS))) {
        sortRanks();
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
