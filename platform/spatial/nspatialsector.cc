/*
 * Forwards element changes to the tree and runs visits in two phases. Accept lets Cull collect the
 * passing leaves, then sorts them back into insertion order before the first Visit call, so the
 * tree's shape does not affect the order.
 */
#include "spatial/nspatialsector.h"

void nSpatialSector::AddElement(nSpatialElement* element)
{
    tree.Insert(element);
}

void nSpatialSector::UpdateElement(nSpatialElement* element, const bbox3& box)
{
    tree.Move(element, box);
}

void nSpatialSector::RemoveElement(nSpatialElement* element)
{
    tree.Remove(element);
}

void nSpatialSector::Accept(nVisibilityVisitor& visitor, int depth, const nVisitorFlags& flags)
{
    // Done before the early return, so even a walk that visits nothing clears earlier results.
    visitor.Reset();
    if (depth < 1 || tree.GetRoot() == nAabbTree::None)
        return;
    passed.Reset();
    Cull(tree.GetRoot(), visitor, flags, flags.planeMask);
    nAabbTree::SortByInsertion(passed, 0);
    for (nSpatialElement* element : passed)
        visitor.Visit(element);
}

// A subtree outside the volume or hidden as a whole is skipped; below a node
// inside a plane that plane is not tested again.
void nSpatialSector::Cull(int index, const nVisibilityVisitor& visitor, const nVisitorFlags& flags,
                          unsigned planeMask)
{
    const nAabbTree::Node& node = tree.GetNode(index);
    const unsigned wanted = visitor.GetWantedFlags();
    // Relies on inner nodes carrying the flag bits of everything below them; a missing bit would
    // drop matching elements.
    if ((node.flags & wanted) != wanted)
        return;
    if (flags.test) {
        const clip_status status = visitor.Clip(node.box, planeMask);
        if (status == clip_status::outside)
            return;
        // Only leaves are rejected here, since a clipped inner node may still hold boxes that are
        // fully inside.
        if (flags.insideOnly && node.IsLeaf() && status != clip_status::inside)
            return;
        if (visitor.IsHidden(node.box))
            return;
    }
    if (node.IsLeaf()) {
        passed.Append(node.element);
        return;
    }
    Cull(node.child[0], visitor, flags, planeMask);
    Cull(node.child[1], visitor, flags, planeMask);
}
