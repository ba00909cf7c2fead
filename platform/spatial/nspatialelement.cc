/*
 * Setters store the new value before notifying the tree, which receives only the element pointer
 * and so must read the value from it.
 */
#include "spatial/nspatialelement.h"
#include "spatial/naabbtree.h"

nSpatialElement::~nSpatialElement()
{
    if (tree)
        tree->Remove(this);
}

void nSpatialElement::SetFlags(unsigned newFlags)
{
    flags = newFlags;
    if (tree)
        tree->FlagsChanged(this);
}

void nSpatialElement::SetBox(const bbox3& newBox)
{
    if (newBox.vmin == box.vmin && newBox.vmax == box.vmax)
        return;
    box = newBox;
    if (tree)
        tree->BoxChanged(this);
}
