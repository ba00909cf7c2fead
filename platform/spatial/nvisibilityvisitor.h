#ifndef N_VISIBILITYVISITOR_H
#define N_VISIBILITYVISITOR_H
// Base of the visitors a spatial sector accepts. The sector calls Reset once,
// walks its tree asking Clip and IsHidden for tree nodes and elements, and
// then calls Visit for every element that passed, in insertion order.
// Visit may neither delete elements of the sector it is walking nor walk
// that sector again.
#include "math/frustum.h"
#include "spatial/nspatialelement.h"

class nVisibilityVisitor
{
public:
    // Only elements whose flags hold every bit of wantedFlags are considered.
    explicit nVisibilityVisitor(unsigned wantedFlags = 0) : wantedFlags(wantedFlags) {}
    virtual ~nVisibilityVisitor() = default;

    unsigned GetWantedFlags() const { return wantedFlags; }

    virtual void Reset() {}
    virtual void Visit(nSpatialElement* element);
    // The box against the visitor's volume, testing the planes whose bits are
    // set in planeMask and clearing the bits of planes the box lies inside.
    // The base volume is all of space.
    virtual clip_status Clip(const bbox3& box, unsigned& planeMask) const;
    // Whether the whole box is hidden from the viewer. The base hides nothing.
    virtual bool IsHidden(const bbox3& box) const;

private:
    unsigned wantedFlags;
};

#endif
