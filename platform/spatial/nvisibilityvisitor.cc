/*
 * Default answers let boxes through unclipped and unhidden, leaving planeMask as it was.
 */
#include "spatial/nvisibilityvisitor.h"

void nVisibilityVisitor::Visit(nSpatialElement*)
{
}

clip_status nVisibilityVisitor::Clip(const bbox3&, unsigned&) const
{
    return clip_status::inside;
}

bool nVisibilityVisitor::IsHidden(const bbox3&) const
{
    return false;
}
