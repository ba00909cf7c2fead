/*
 * Sets and reads the context's root node; setting null clears the reference.
 */
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"

void nRenderContext::SetRootNode(nSceneNode* node)
{
    if (node)
        rootNode = node;
    else
        rootNode.invalidate();
}

nSceneNode* nRenderContext::GetRootNode() const
{
    return rootNode.get_unsafe();
}
