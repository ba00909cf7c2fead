/*
 * Appends each element that the frustum pass hands to Visit to the caller's list, which must stay
 * alive while the visitor is in use.
 */
#include "ZRV_VIS_Visitor.h"

ZRV_VIS_Visitor::ZRV_VIS_Visitor(const matrix44& projection, const matrix44& camera_world,
                                 const nOcclusionVisitor& occlusion, nArray<nSpatialElement*>* visible) :
    nFrustumVisitor(projection, camera_world, occlusion),
    m_ptr_visible(visible)
{
}

void ZRV_VIS_Visitor::Reset()
{
    m_ptr_visible->Reset();
    nFrustumVisitor::Reset();
}

void ZRV_VIS_Visitor::Visit(nSpatialElement* element)
{
    m_ptr_visible->Append(element);
}
