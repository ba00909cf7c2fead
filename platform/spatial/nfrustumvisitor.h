#ifndef N_FRUSTUMVISITOR_H
#define N_FRUSTUMVISITOR_H
// The second visibility pass: the elements flagged Visible whose box meets
// the camera's view volume and is not hidden by an occluder that the first
// pass gathered (see nOcclusionVisitor for the hiding rule). Occluders take
// part only when their box meets the view volume. Occluder elements that pass
// are visited too. Visit does nothing here: a caller derives and collects.
#include "spatial/nocclusionvisitor.h"

class nFrustumVisitor : public nVisibilityVisitor
{
public:
    // projection: the camera's view-to-clip matrix (matrix44::perspFovRh);
    // cameraWorld: the camera's world matrix, whose inverse is the view
    // matrix. The occlusion visitor must have made its pass before this one
    // starts, and outlive it.
    nFrustumVisitor(const matrix44& projection, const matrix44& cameraWorld, const nOcclusionVisitor& occlusion);

    // Picks the gathered occluders that meet the view volume.
    void Reset() override;
    clip_status Clip(const bbox3& box, unsigned& planeMask) const override;
    bool IsHidden(const bbox3& box) const override;

    const frustum& GetFrustum() const { return volume; }

private:
    frustum volume;
    const nOcclusionVisitor& occlusion;
    nArray<bbox3> occluders;
};

#endif
