/*
 * Gives scene nodes their default behaviour: loading, unloading and context notices run down the
 * tree depth first, passing over children that are not scene nodes. Attach records the tree as
 * nested groups in the scene server, which later calls back into the nodes group by group. Apart
 * from RenderTransform, the render defaults here do nothing and return false.
 */
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include "scene/nrendercontext.h"

nSceneNode::nSceneNode()
{
    localBox.set(vector3(), vector3());
}

bool nSceneNode::LoadResources()
{
    bool ok = true;
    // The recursive call stands before "&& ok", so one failed child does not keep its later
    // siblings from loading.
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            ok = static_cast<nSceneNode*>(child)->LoadResources() && ok;
    return ok;
}

void nSceneNode::UnloadResources()
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            static_cast<nSceneNode*>(child)->UnloadResources();
}

void nSceneNode::RenderContextCreated(nRenderContext* rc)
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            static_cast<nSceneNode*>(child)->RenderContextCreated(rc);
}

void nSceneNode::RenderContextDestroyed(nRenderContext* rc)
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            static_cast<nSceneNode*>(child)->RenderContextDestroyed(rc);
}

void nSceneNode::SetLocalBoxFromGeometry(const bbox3& box)
{
    // A box given through SetLocalBox wins. The flag stays false here, so a later load can replace
    // a box taken from geometry.
    if (!localBoxSet)
        localBox = box;
}

void nSceneNode::AttachChildren(nSceneServer* sceneServer, nRenderContext* rc)
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nscenenode"))
            static_cast<nSceneNode*>(child)->Attach(sceneServer, rc);
}

void nSceneNode::Attach(nSceneServer* sceneServer, nRenderContext* rc)
{
    sceneServer->BeginGroup(this, rc);
    // Between begin and end, so that the children's groups get this node's group as parent.
    AttachChildren(sceneServer, rc);
    sceneServer->EndGroup();
}

bool nSceneNode::RenderTransform(nSceneServer* sceneServer, nRenderContext*, const matrix44& parentMatrix)
{
    sceneServer->SetModelTransform(parentMatrix);
    return true;
}

bool nSceneNode::RenderGeometry(nSceneServer*, nRenderContext*)
{
    return false;
}

bool nSceneNode::ApplyShadow(nSceneServer*)
{
    return false;
}

bool nSceneNode::RenderShadow(nSceneServer*, nRenderContext*, const matrix44&)
{
    return false;
}

bool nSceneNode::RenderLight(nSceneServer*, nRenderContext*, const matrix44&, nLight&)
{
    return false;
}

bool nSceneNode::IsAlphaBlended(const nRenderContext*) const
{
    return false;
}
