#ifndef N_SPATIALELEMENT_H
#define N_SPATIALELEMENT_H
// One box of the spatial database: a flag word, a box in world space and an
// owner pointer. Elements are plain objects owned by their creator; a tree
// (or the sector around it) only points at them.
#include "math/bbox.h"
#include <cstdint>

class nAabbTree;

class nSpatialElement
{
public:
    // Flag bits the visibility passes look at; other bits are free for callers.
    enum : unsigned
    {
        Occluder = 4,  // hides what lies behind its box
        Visible = 8,   // reported by the frustum pass
    };

    nSpatialElement() = default;
    // Leaves the tree it is in, so that deleting an element is always safe.
    ~nSpatialElement();
    nSpatialElement(const nSpatialElement&) = delete;
    nSpatialElement& operator=(const nSpatialElement&) = delete;

    // Both keep the tree the element is in up to date.
    void SetFlags(unsigned flags);
    void SetBox(const bbox3& box);

    unsigned GetFlags() const { return flags; }
    const bbox3& GetBox() const { return box; }
    void SetPtr(void* owner) { ptr = owner; }
    void* GetPtr() const { return ptr; }
    // The tree holding the element, null when it is in none.
    nAabbTree* GetTree() const { return tree; }

private:
    friend class nAabbTree;
    unsigned flags = 0;
    bbox3 box;
    void* ptr = nullptr;
    nAabbTree* tree = nullptr;
    int node = -1;
    std::uint64_t insertion = 0;
};

#endif
