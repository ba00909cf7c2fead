#ifndef N_SPATIALSECTOR_H
#define N_SPATIALSECTOR_H
// A tree object holding spatial elements in an nAabbTree and walking them for
// the visibility visitors. The elements belong to their creators; a dying
// sector lets go of the elements still in it.
#include "kernel/nroot.h"
#include "spatial/naabbtree.h"
#include "spatial/nvisibilityvisitor.h"
#include "spatial/nvisitorflags.h"

class nSpatialSector : public nRoot
{
public:
    // Adding an element that is in a tree already is fatal.
    void AddElement(nSpatialElement* element);
    // Gives the element its new box; the element must be in this sector.
    void UpdateElement(nSpatialElement* element, const bbox3& box);
    // The element must be in this sector; it stays alive.
    void RemoveElement(nSpatialElement* element);
    int GetNumElements() const { return tree.Size(); }
    const nAabbTree& GetTree() const { return tree; }

    // Resets the visitor, then visits the elements that pass its tests (see
    // nVisitorFlags) in insertion order. Sectors do not nest: depth is how
    // many sector levels to enter, so any depth of 1 or more visits this
    // sector's elements and 0 visits nothing.
    void Accept(nVisibilityVisitor& visitor, int depth, const nVisitorFlags& flags);

protected:
    ~nSpatialSector() override = default;

private:
    void Cull(int index, const nVisibilityVisitor& visitor, const nVisitorFlags& flags, unsigned planeMask);

    nAabbTree tree;
    nArray<nSpatialElement*> passed;
};

#endif
