#ifndef N_AABBTREE_H
#define N_AABBTREE_H
// A dynamic tree of axis-aligned boxes: the elements of a spatial sector and
// of the AI and role-playing worlds. Leaves hold elements; inner nodes hold
// the box around their children and are kept balanced, so adding, moving and
// removing an element costs O(log n) and a query skips whole subtrees.
//
// Every query reports its elements in insertion order (the order in which the
// elements entered the tree; moving keeps it), so results never depend on the
// tree's shape.
#include "kernel/narray.h"
#include "spatial/nspatialelement.h"
#include <cstdint>
#include <vector>

class nAabbTree
{
public:
    static constexpr int None = -1;

    // An inner node's box holds every element box below it, its radius is the
    // largest half diagonal of those boxes and its flags the union of their
    // flags, so that a query can rule out a subtree from the node alone.
    struct Node
    {
        bbox3 box;
        float radius = 0.0f;
        unsigned flags = 0;
        int parent = None;
        int child[2] = {None, None};
        int height = 0;  // 0 for a leaf
        nSpatialElement* element = nullptr;  // leaves only

        bool IsLeaf() const { return child[0] == None; }
    };

    nAabbTree() = default;
    // Elements still inside are detached, not deleted: they belong to their creators.
    ~nAabbTree();
    nAabbTree(const nAabbTree&) = delete;
    nAabbTree& operator=(const nAabbTree&) = delete;

    // An element is in at most one tree; inserting it twice is fatal.
    void Insert(nSpatialElement* element);
    // Same as element->SetBox(box); the element must be in this tree.
    void Move(nSpatialElement* element, const bbox3& box);
    // The element must be in this tree; it stays alive.
    void Remove(nSpatialElement* element);

    int Size() const { return count; }
    // Levels below the root; 0 for an empty or one-element tree.
    int GetHeight() const { return root == None ? 0 : nodes[size_t(root)].height; }

    // The queries append what they find to `out`; the caller empties it.
    // Elements whose box is empty are never found.

    // Elements whose bounding sphere (the box's centre, half its diagonal as
    // radius) meets the query sphere: the centres are at most the sum of the
    // radii apart.
    void QuerySphere(const vector3& centre, float radius, nArray<nSpatialElement*>& out) const;
    // Elements whose box holds the point in x and z, half open:
    // min.x < p.x <= max.x and min.z < p.z <= max.z; y is ignored.
    void QueryPointXZ(const vector3& point, nArray<nSpatialElement*>& out) const;
    // Elements whose box meets the query box; touching counts.
    void QueryBox(const bbox3& box, nArray<nSpatialElement*>& out) const;

    // A query of one's own: test.EntersNode(node) must hold for every node
    // above an element for which test.Holds(element) holds.
    template <class Test> void Query(const Test& test, nArray<nSpatialElement*>& out) const;

    // For walks of their own, such as the sector's culling passes.
    int GetRoot() const { return root; }
    const Node& GetNode(int index) const { return nodes[size_t(index)]; }
    // Sorts elements[first..] into insertion order.
    static void SortByInsertion(nArray<nSpatialElement*>& elements, int first);

private:
    friend class nSpatialElement;
    void BoxChanged(nSpatialElement* element);
    void FlagsChanged(nSpatialElement* element);

    int AllocateNode();
    void FreeNode(int index);
    void SetLeaf(int leaf, nSpatialElement* element);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int FindSibling(const bbox3& box) const;
    void ReplaceChild(int parent, int oldChild, int newChild);
    void Refit(int index);
    int Balance(int index);
    int RotateUp(int index, int side);
    void UpdateFromChildren(int index);
    template <class Test> void Collect(int index, const Test& test, nArray<nSpatialElement*>& out) const;

    std::vector<Node> nodes;
    int root = None;
    int freeList = None;  // linked through Node::parent
    int count = 0;
    std::uint64_t nextInsertion = 0;
};

template <class Test> void nAabbTree::Query(const Test& test, nArray<nSpatialElement*>& out) const
{
    const int first = out.Size();
    if (root != None)
        Collect(root, test, out);
    SortByInsertion(out, first);
}

template <class Test> void nAabbTree::Collect(int index, const Test& test, nArray<nSpatialElement*>& out) const
{
    const Node& node = nodes[size_t(index)];
    if (!test.EntersNode(node))
        return;
    if (node.IsLeaf()) {
        if (test.Holds(*node.element))
            out.Append(node.element);
        return;
    }
    Collect(node.child[0], test, out);
    Collect(node.child[1], test, out);
}

#endif
