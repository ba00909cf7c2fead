#ifndef N_SCENENODE_H
#define N_SCENENODE_H
// Base of the scene nodes. The scene server asks a context's root node to
// Attach itself; the default makes a group for the node and attaches the
// children. At render time each group gets its model transform
// (RenderTransform), lights are gathered (RenderLight), geometry is drawn
// (RenderGeometry) and shadows cast (RenderShadow).
#include "kernel/nroot.h"
#include "math/bbox.h"
#include "math/matrix44.h"

class nSceneServer;
class nRenderContext;
class nLight;

class nSceneNode : public nRoot
{
public:
    nSceneNode();

    // Loads the resources of the node and its subtree; false when one failed.
    virtual bool LoadResources();
    virtual void UnloadResources();
    // A context now uses this node as root; may come again without a new
    // "created" after "destroyed". The defaults pass it to the children.
    virtual void RenderContextCreated(nRenderContext* rc);
    virtual void RenderContextDestroyed(nRenderContext* rc);

    // The local box; a node without geometry has an empty box at the origin.
    void SetLocalBox(const bbox3& box) { localBox = box; localBoxSet = true; }
    const bbox3& GetLocalBox() const { return localBox; }

    bool SaveCmds(nPersistServer* ps) override;
    bool IsLocalBoxSet() const { return localBoxSet; }

    virtual bool HasTransform() const { return false; }
    virtual bool HasGeometry() const { return false; }
    virtual bool HasShadow() const { return false; }
    virtual bool HasLight() const { return false; }

    virtual void Attach(nSceneServer* sceneServer, nRenderContext* rc);
    // Sets the scene server's model transform from the parent's; the
    // default passes the parent matrix on.
    virtual bool RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix);
    virtual bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* rc);
    virtual bool ApplyShadow(nSceneServer* sceneServer);
    virtual bool RenderShadow(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& modelMatrix);
    // Fills the light this node gives at the model matrix; false when none.
    virtual bool RenderLight(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& modelMatrix, nLight& light);
    // Drawn after the opaque geometry, back to front.
    virtual bool IsAlphaBlended(const nRenderContext* rc) const;

protected:
    // Attaches every scene-node child.
    void AttachChildren(nSceneServer* sceneServer, nRenderContext* rc);
    void SetLocalBoxFromGeometry(const bbox3& box);

    bbox3 localBox;
    bool localBoxSet = false;
};

#endif
