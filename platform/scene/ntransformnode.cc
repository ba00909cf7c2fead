/*
 * Places a node by its own matrix, and leaves an inactive node out of the frame together with its
 * whole subtree.
 */
#include "scene/ntransformnode.h"
#include "scene/nsceneserver.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nlog.h"

void nTransformNode::Attach(nSceneServer* sceneServer, nRenderContext* rc)
{
    if (active)
        nSceneNode::Attach(sceneServer, rc);
}

matrix44 nTransformNode::ViewerLocked(const matrix44& m) const
{
    matrix44 r = m;
    // Only the translation is replaced; rotation and scale stay.
    if (lockViewer && nGfxServer2::Instance())
        r.set_translation(nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).pos_component());
    return r;
}

bool nTransformNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix)
{
    n_assert2(sceneServer, "sceneServer");
    n_assert2(rc, "renderContext");
    // Own matrix first, so an own offset of 1 under a parent scaled by 2 becomes 2.
    sceneServer->SetModelTransform(ViewerLocked(GetTransform()) * parentMatrix);
    return true;
}
