/*
 * Keeps elements in a binary tree of boxes stored in one vector and linked by index. Insert and
 * Remove change the tree at a leaf, and Refit then walks to the root, rotating lopsided nodes and
 * recomputing box, radius, flags and height from the children. BoxChanged and FlagsChanged bring a
 * leaf and its ancestors up to date after an element changes. Elements store their tree and leaf
 * index, so a leaf must keep its index while its element is inside. The queries differ only in the
 * test they give to Query.
 */
#include "spatial/naabbtree.h"
#include "spatial/nspherevisitor.h"
#include <algorithm>

namespace {

bbox3 Union(const bbox3& a, const bbox3& b)
{
    bbox3 r = a;
    r.extend(b);
    return r;
}

// Surface area (halved), the cost that the insertion keeps low.
float Area(const bbox3& box)
{
    // An empty box costs nothing, so its union with another box costs just what that other box
    // does.
    if (box.isempty())
        return 0.0f;
    const vector3 s = box.size();
    return s.x * s.y + s.y * s.z + s.z * s.x;
}

float HalfDiagonal(const bbox3& box)
{
    return box.isempty() ? 0.0f : 0.5f * box.diagonal_size();
}

// Whether `inner`, not empty, lies inside `outer`.
bool Holds(const bbox3& outer, const bbox3& inner)
{
    // An empty inner box is refused, which sends an element that becomes empty through removal and
    // insertion.
    return !inner.isempty() && outer.vmin.x <= inner.vmin.x && outer.vmin.y <= inner.vmin.y &&
           outer.vmin.z <= inner.vmin.z && inner.vmax.x <= outer.vmax.x && inner.vmax.y <= outer.vmax.y &&
           inner.vmax.z <= outer.vmax.z;
}

bool HoldsXZ(const bbox3& box, const vector3& p)
{
    // Half open, so boxes that share an edge don't both claim a point on it: with x from 0 to 5
    // and from 5 to 10, x = 5 belongs to the first.
    return box.vmin.x < p.x && p.x <= box.vmax.x && box.vmin.z < p.z && p.z <= box.vmax.z;
}

struct PointXZTest
{
    vector3 point;
    bool EntersNode(const nAabbTree::Node& node) const { return HoldsXZ(node.box, point); }
    bool Holds(const nSpatialElement& element) const { return HoldsXZ(element.GetBox(), point); }
};

struct BoxTest
{
    bbox3 box;
    bool EntersNode(const nAabbTree::Node& node) const { return node.box.intersects(box); }
    bool Holds(const nSpatialElement& element) const { return element.GetBox().intersects(box); }
};

}  // namespace

nAabbTree::~nAabbTree()
{
    for (const Node& node : nodes) {
        // Freed slots have height -1 and inner nodes more than 0, so only leaves pass. Clearing
        // the links keeps the elements from pointing into a tree that is gone.
        if (node.height == 0 && node.element) {
            node.element->tree = nullptr;
            node.element->node = None;
        }
    }
}

void nAabbTree::Insert(nSpatialElement* element)
{
    n_assert(element);
    n_assert2(!element->tree, "the element is already in a tree");
    const int leaf = AllocateNode();
    SetLeaf(leaf, element);
    element->tree = this;
    element->node = leaf;
    // The number is given once and survives moves, which change only the leaf's place; leaving and
    // entering again gives a new one.
    element->insertion = nextInsertion++;
    count++;
    InsertLeaf(leaf);
}

void nAabbTree::Move(nSpatialElement* element, const bbox3& box)
{
    n_assert(element);
    n_assert2(element->tree == this, "the element is not in this tree");
    element->SetBox(box);
}

void nAabbTree::Remove(nSpatialElement* element)
{
    n_assert(element);
    n_assert2(element->tree == this, "the element is not in this tree");
    // The leaf is unlinked before its slot is freed, because unlinking still reads its parent
    // index.
    RemoveLeaf(element->node);
    FreeNode(element->node);
    element->tree = nullptr;
    element->node = None;
    count--;
}

void nAabbTree::QuerySphere(const vector3& centre, float radius, nArray<nSpatialElement*>& out) const
{
    Query(nSphereVisitor(centre, radius), out);
}

void nAabbTree::QueryPointXZ(const vector3& point, nArray<nSpatialElement*>& out) const
{
    Query(PointXZTest{point}, out);
}

void nAabbTree::QueryBox(const bbox3& box, nArray<nSpatialElement*>& out) const
{
    Query(BoxTest{box}, out);
}

void nAabbTree::SortByInsertion(nArray<nSpatialElement*>& elements, int first)
{
    std::sort(elements.begin() + first, elements.end(),
              [](const nSpatialElement* a, const nSpatialElement* b) { return a->insertion < b->insertion; });
}

// A box that stays inside its parent's keeps its place: every node above
// still holds it, so queries find the same elements; only boxes that leave
// are moved through the tree.
void nAabbTree::BoxChanged(nSpatialElement* element)
{
    const int leaf = element->node;
    const int parent = nodes[size_t(leaf)].parent;
    // The box alone is not enough. A small element in a wide parent can grow within the parent's
    // box and still exceed its radius, say from 1 to 4 where the parent has 2; a sphere test that
    // relies on the radius could then skip it.
    if (parent != None && Holds(nodes[size_t(parent)].box, element->box) &&
        HalfDiagonal(element->box) <= nodes[size_t(parent)].radius) {
        // The boxes above may now be larger than needed, which costs some extra visits but loses
        // no element.
        SetLeaf(leaf, element);
        return;
    }
    // The leaf is taken out but its slot is not freed, so the element's index stays valid when the
    // leaf goes in elsewhere.
    RemoveLeaf(leaf);
    SetLeaf(leaf, element);
    InsertLeaf(leaf);
}

void nAabbTree::FlagsChanged(nSpatialElement* element)
{
    int index = element->node;
    nodes[size_t(index)].flags = element->flags;
    for (index = nodes[size_t(index)].parent; index != None; index = nodes[size_t(index)].parent) {
        Node& node = nodes[size_t(index)];
        // Both children are combined again instead of adding the new bits, so a bit can also
        // vanish: a leaf going from 3 to 2 beside a sibling with 2 takes its parent from 3 to 2.
        node.flags = nodes[size_t(node.child[0])].flags | nodes[size_t(node.child[1])].flags;
    }
}

int nAabbTree::AllocateNode()
{
    int index = freeList;
    if (index != None) {
        // A free slot's parent field is the link to the next free slot; resetting the node clears
        // it and the height of -1.
        freeList = nodes[size_t(index)].parent;
        nodes[size_t(index)] = Node();
    } else {
        index = int(nodes.size());
        // Growing the vector can move every node, so no reference to a node may be held across a
        // call of this method.
        nodes.emplace_back();
    }
    return index;
}

void nAabbTree::FreeNode(int index)
{
    Node& node = nodes[size_t(index)];
    node = Node();
    node.height = -1;
    node.parent = freeList;
    freeList = index;
}

void nAabbTree::SetLeaf(int leaf, nSpatialElement* element)
{
    Node& node = nodes[size_t(leaf)];
    node.box = element->box;
    node.radius = HalfDiagonal(element->box);
    node.flags = element->flags;
    // The parent link is left alone, since BoxChanged also uses this on a leaf that stays where it
    // is.
    node.child[0] = node.child[1] = None;
    node.height = 0;
    node.element = element;
}

void nAabbTree::InsertLeaf(int leaf)
{
    if (root == None) {
        root = leaf;
        nodes[size_t(leaf)].parent = None;
        return;
    }
    const int sibling = FindSibling(nodes[size_t(leaf)].box);
    const int oldParent = nodes[size_t(sibling)].parent;
    // The new inner node takes the sibling's place and gets the sibling and the leaf as its
    // children. It is allocated before the reference below is taken, as the allocation may move
    // the nodes.
    const int parent = AllocateNode();
    Node& node = nodes[size_t(parent)];
    node.parent = oldParent;
    node.child[0] = sibling;
    node.child[1] = leaf;
    nodes[size_t(sibling)].parent = parent;
    nodes[size_t(leaf)].parent = parent;
    ReplaceChild(oldParent, sibling, parent);
    Refit(parent);
}

void nAabbTree::RemoveLeaf(int leaf)
{
    // A leaf that is the root is the only element, so the tree becomes empty.
    if (leaf == root) {
        root = None;
        return;
    }
    const int parent = nodes[size_t(leaf)].parent;
    const int grandParent = nodes[size_t(parent)].parent;
    const Node& p = nodes[size_t(parent)];
    // An inner node has two children, so without this leaf the parent has no purpose: the sibling
    // moves up into its place. The index is read here because freeing the parent wipes its links.
    const int sibling = p.child[0] == leaf ? p.child[1] : p.child[0];
    FreeNode(parent);
    nodes[size_t(sibling)].parent = grandParent;
    ReplaceChild(grandParent, parent, sibling);
    // The sibling's subtree is unchanged; only the nodes above it need new values.
    if (grandParent != None)
        Refit(grandParent);
}

// Walks down to the node whose pairing with the new box adds the least
// surface area to the tree: the growth of every box on the way counts.
int nAabbTree::FindSibling(const bbox3& box) const
{
    int index = root;
    while (!nodes[size_t(index)].IsLeaf()) {
        const Node& node = nodes[size_t(index)];
        const float combined = Area(Union(node.box, box));
        // Compares pairing here with going down. If this node has area 10 and would grow to 12,
        // pairing here costs 24 and going down costs 4 plus the child's share: a leaf that would
        // have area 6 adds 6, an inner child growing from 5 to 8 adds 3. The totals are 10 and 7,
        // so the walk goes to the second.
        const float here = 2.0f * combined;
        const float inherited = 2.0f * (combined - Area(node.box));
        float below[2];
        for (int k = 0; k < 2; ++k) {
            const Node& child = nodes[size_t(node.child[k])];
            const float grown = Area(Union(child.box, box));
            below[k] = inherited + (child.IsLeaf() ? grown : grown - Area(child.box));
        }
        if (here < below[0] && here < below[1])
            break;
        // On a tie the first child is taken, so the same sequence of operations builds the same
        // tree.
        index = node.child[below[1] < below[0] ? 1 : 0];
    }
    return index;
}

// parent == None stands for the root slot.
void nAabbTree::ReplaceChild(int parent, int oldChild, int newChild)
{
    if (parent == None) {
        root = newChild;
        return;
    }
    Node& node = nodes[size_t(parent)];
    // The old child must be one of the two: if it isn't the first, the second is replaced without
    // a check.
    node.child[node.child[0] == oldChild ? 0 : 1] = newChild;
}

void nAabbTree::Refit(int index)
{
    while (index != None) {
        // A rotation can put another node at this place, so the walk continues from the index that
        // Balance returns.
        index = Balance(index);
        UpdateFromChildren(index);
        index = nodes[size_t(index)].parent;
    }
}

// Returns the index of the subtree's root after a rotation, if one was needed.
int nAabbTree::Balance(int index)
{
    const Node& node = nodes[size_t(index)];
    if (node.IsLeaf() || node.height < 2)
        return index;
    // Heights of 1 and 3 give a skew of 2 and lift the second child; a difference of one is
    // accepted.
    const int skew = nodes[size_t(node.child[1])].height - nodes[size_t(node.child[0])].height;
    if (skew > 1)
        return RotateUp(index, 1);
    if (skew < -1)
        return RotateUp(index, 0);
    return index;
}

// Lifts the child on `side` into the node's place. The taller of the lifted
// child's own children stays with it, the shorter one takes its old place
// below the node.
int nAabbTree::RotateUp(int index, int side)
{
    const int lifted = nodes[size_t(index)].child[side];
    // Take a node whose children have heights 1 and 3, the taller with children of 2 and 1. The
    // node keeps its 1, receives the shorter 1 and ends at height 2; the lifted child holds it
    // beside the 2 and ends at 3, where the subtree had 4.
    int taller = nodes[size_t(lifted)].child[0];
    int shorter = nodes[size_t(lifted)].child[1];
    if (nodes[size_t(taller)].height < nodes[size_t(shorter)].height)
        std::swap(taller, shorter);

    const int oldParent = nodes[size_t(index)].parent;
    Node& up = nodes[size_t(lifted)];
    up.parent = oldParent;
    up.child[0] = index;
    up.child[1] = taller;
    ReplaceChild(oldParent, index, lifted);

    Node& down = nodes[size_t(index)];
    down.parent = lifted;
    // The slot that held the lifted child is the one now free, so the node's other child stays
    // put.
    down.child[side] = shorter;
    nodes[size_t(shorter)].parent = index;
    nodes[size_t(taller)].parent = lifted;

    // The lowered node goes first, because the lifted one computes its values from it.
    UpdateFromChildren(index);
    UpdateFromChildren(lifted);
    return lifted;
}

void nAabbTree::UpdateFromChildren(int index)
{
    Node& node = nodes[size_t(index)];
    const Node& a = nodes[size_t(node.child[0])];
    const Node& b = nodes[size_t(node.child[1])];
    node.box = Union(a.box, b.box);
    // The larger radius of the two, not half the diagonal of the joined box: it bounds the size of
    // single elements below, not the extent of the group.
    node.radius = n_max(a.radius, b.radius);
    node.flags = a.flags | b.flags;
    node.height = 1 + n_max(a.height, b.height);
}
