#ifndef ZRV_VIS_VISITOR_H
#define ZRV_VIS_VISITOR_H
// The second visibility pass: lists every element that lies in the camera's
// view and is not hidden by an occluder of the first pass.
#include "spatial/nfrustumvisitor.h"

class ZRV_VIS_Visitor : public nFrustumVisitor
{
public:
    ZRV_VIS_Visitor(const matrix44& projection, const matrix44& camera_world, const nOcclusionVisitor& occlusion,
                    nArray<nSpatialElement*>* visible);

    // Empties the list, then resets the frustum pass.
    void Reset() override;
    void Visit(nSpatialElement* element) override;

private:
    nArray<nSpatialElement*>* m_ptr_visible;
};

#endif
