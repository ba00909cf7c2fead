#ifndef N_SCENESERVER_H
#define N_SCENESERVER_H
// The scene server at "/sys/servers/scene". Per frame: BeginScene with the
// viewer's world matrix, Attach any number of render contexts, EndScene,
// RenderScene, then (after the GUI) PresentScene. Attach keeps a copy of
// each context for the frame, so the caller may change or drop its own at
// once; the copies of the last frame stay readable until the next begin.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "scene/nrendercontext.h"
#include "gfx/nlight.h"
#include "math/matrix44.h"
#include "math/vector4.h"
#include <deque>
#include <vector>

class nSceneNode;
class nGfxServer2;

class nSceneServer : public nRoot
{
public:
    nSceneServer();
    static nSceneServer* Instance() { return instance; }

    // False when there is no graphics server.
    bool Open();
    void Close();
    bool IsOpen() const { return isOpen; }
    void SetBgColor(const vector4& c) { bgColor = c; }
    const vector4& GetBgColor() const { return bgColor; }

    // The view transform becomes the viewer's inverse. False while no display is open.
    bool BeginScene(const matrix44& viewer);
    void Attach(nRenderContext* rc);
    void EndScene();
    void RenderScene();
    void PresentScene();
    bool IsInBeginScene() const { return inBeginScene; }

    // For nodes' Attach and RenderTransform.
    void BeginGroup(nSceneNode* node, nRenderContext* rc);
    void EndGroup();
    void SetModelTransform(const matrix44& m);
    const matrix44& GetModelTransform() const;

    // The last frame: the attached contexts (copies) and what was drawn.
    int GetNumAttachedContexts() const { return int(contexts.size()); }
    const nRenderContext& GetAttachedContext(int i) const { return contexts[size_t(i)]; }
    int GetNumGroups() const { return int(groups.size()); }
    int GetNumShapesRendered() const { return shapesRendered; }
    // The light of the last frame: the first attached light node's, else the default.
    const nLight& GetLight() const { return light; }

protected:
    ~nSceneServer() override;

private:
    struct Group
    {
        nSceneNode* node;
        nRenderContext* rc;
        int parent;
        matrix44 model;
    };

    void RenderTransforms();
    void GatherLight();
    void RenderGeometry();

    static nSceneServer* instance;
    bool isOpen = false;
    bool inBeginScene = false;
    vector4 bgColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::deque<nRenderContext> contexts;
    std::vector<Group> groups;
    std::vector<int> groupStack;
    int currentGroup = -1;
    int shapesRendered = 0;
    nLight light;
};

#endif
