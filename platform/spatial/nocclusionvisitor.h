#ifndef N_OCCLUSIONVISITOR_H
#define N_OCCLUSIONVISITOR_H
// The first visibility pass: gathers the boxes of the occluder elements as
// seen from the eye, for an nFrustumVisitor to hide elements behind.
//
// The hiding rule: an occluder box B hides a box X when, for each of the
// eight corners P of X, the segment from the eye to P passes through B before
// it reaches P (it meets B at a parameter of at most 1 - 1e-4). The region
// behind a convex box as seen from a point is convex, so when the corners are
// hidden the whole of X is: the rule never hides a box the viewer could see
// any part of. It is conservative in two ways: a box hidden only by several
// occluders together stays visible, and a box lying on the occluder's front
// face stays visible. An occluder never hides itself, and one whose box holds
// the eye hides nothing and is not gathered.
#include "spatial/nvisibilityvisitor.h"
#include "kernel/narray.h"

class nOcclusionVisitor : public nVisibilityVisitor
{
public:
    explicit nOcclusionVisitor(const vector3& eye);

    // Forgets what an earlier pass gathered.
    void Reset() override;
    void Visit(nSpatialElement* element) override;

    const vector3& GetEye() const { return eye; }
    const nArray<bbox3>& GetOccluders() const { return occluders; }
    // The hiding rule above.
    bool Hides(const bbox3& occluder, const bbox3& box) const;

private:
    bool HidesPoint(const bbox3& occluder, const vector3& point) const;

    vector3 eye;
    nArray<bbox3> occluders;
};

#endif
