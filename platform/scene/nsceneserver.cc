/*
 * Turns the attached node trees into a flat list of groups and draws it. Attach copies a context
 * and lets its root node call BeginGroup and EndGroup, which record nodes with the index of their
 * parent; RenderScene then walks the list for transforms, light, geometry and shadows.
 * currentGroup tells SetModelTransform and GetModelTransform which group is being worked on.
 * Groups hold plain pointers to nodes, so the nodes must live until RenderScene is done.
 */
#include "scene/nsceneserver.h"
#include "scene/nscenenode.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nlog.h"
#include <algorithm>

nSceneServer* nSceneServer::instance = nullptr;

nSceneServer::nSceneServer()
{
    // The first server made stays the instance; a second one neither replaces it nor clears it on
    // destruction.
    if (!instance)
        instance = this;
}

nSceneServer::~nSceneServer()
{
    if (instance == this)
        instance = nullptr;
}

bool nSceneServer::Open()
{
    if (!nGfxServer2::Instance()) {
        n_printf("nSceneServer: no graphics server at '/sys/servers/gfx'\n");
        return false;
    }
    isOpen = true;
    return true;
}

void nSceneServer::Close()
{
    isOpen = false;
    contexts.clear();
    groups.clear();
}

bool nSceneServer::BeginScene(const matrix44& viewer)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx || !gfx->IsDisplayOpen())
        return false;
    matrix44 view = viewer;
    if (!view.invert())
        view.ident();
    gfx->SetTransform(nGfxServer2::View, view);
    contexts.clear();
    groups.clear();
    groupStack.clear();
    shapesRendered = 0;
    inBeginScene = true;
    return true;
}

void nSceneServer::Attach(nRenderContext* rc)
{
    n_assert2(rc, "renderContext");
    if (!inBeginScene) {
        n_printf("nSceneServer::Attach(): outside BeginScene/EndScene, ignored\n");
        return;
    }
    // A deque keeps its elements in place when it grows at the end, so the pointers that groups
    // hold to earlier contexts stay good; a vector could move them.
    contexts.push_back(*rc);
    nRenderContext* copy = &contexts.back();
    if (nSceneNode* root = copy->GetRootNode())
        root->Attach(this, copy);
}

void nSceneServer::EndScene()
{
    inBeginScene = false;
    groupStack.clear();
}

void nSceneServer::BeginGroup(nSceneNode* node, nRenderContext* rc)
{
    n_assert2(node && rc, "renderContext");
    // Parents are indices because groups may reallocate. A root, its child and its grandchild get
    // indices 0, 1, 2 and parents -1, 0, 1.
    Group g{node, rc, groupStack.empty() ? -1 : groupStack.back(), matrix44()};
    groups.push_back(g);
    groupStack.push_back(int(groups.size()) - 1);
}

void nSceneServer::EndGroup()
{
    n_assert(!groupStack.empty());
    groupStack.pop_back();
}

void nSceneServer::SetModelTransform(const matrix44& m)
{
    n_assert(currentGroup >= 0 && currentGroup < int(groups.size()));
    groups[size_t(currentGroup)].model = m;
}

const matrix44& nSceneServer::GetModelTransform() const
{
    n_assert(currentGroup >= 0 && currentGroup < int(groups.size()));
    return groups[size_t(currentGroup)].model;
}

void nSceneServer::RenderTransforms()
{
    // BeginGroup stores a parent before its children, so one forward pass finds each parent's
    // model ready.
    for (size_t i = 0; i < groups.size(); i++) {
        Group& g = groups[i];
        const matrix44& parent = g.parent >= 0 ? groups[size_t(g.parent)].model : g.rc->GetTransform();
        currentGroup = int(i);
        // Preset, so that a node which sets no transform inherits its parent's.
        g.model = parent;
        g.node->RenderTransform(this, g.rc, parent);
    }
}

void nSceneServer::GatherLight()
{
    light = nLight();
    for (size_t i = 0; i < groups.size(); i++) {
        Group& g = groups[i];
        currentGroup = int(i);
        if (g.node->HasLight() && g.node->RenderLight(this, g.rc, g.model, light))
            break;
    }
}

void nSceneServer::RenderGeometry()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const matrix44& view = gfx->GetTransform(nGfxServer2::View);
    std::vector<int> opaque, blended;
    for (size_t i = 0; i < groups.size(); i++)
        if (groups[i].node->HasGeometry())
            (groups[i].node->IsAlphaBlended(groups[i].rc) ? blended : opaque).push_back(int(i));
    // Farthest first: view space looks along -z.
    auto depth = [&](int i) { return view.transform_coord(groups[size_t(i)].model.pos_component()).z; };
    // Depths -10 and -2 sort in that order, the farther first; equal depths keep their attach
    // order.
    std::stable_sort(blended.begin(), blended.end(), [&](int a, int b) { return depth(a) < depth(b); });
    for (const std::vector<int>* list : {&opaque, &blended})
        for (int i : *list) {
            Group& g = groups[size_t(i)];
            currentGroup = i;
            gfx->SetTransform(nGfxServer2::Model, g.model);
            if (g.node->RenderGeometry(this, g.rc))
                shapesRendered++;
        }
    for (size_t i = 0; i < groups.size(); i++) {
        Group& g = groups[i];
        if (!g.node->HasShadow())
            continue;
        currentGroup = int(i);
        g.node->RenderShadow(this, g.rc, g.model);
    }
    gfx->FinishShadows();
}

void nSceneServer::RenderScene()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx || !gfx->BeginScene(bgColor))
        return;
    // The light and geometry passes read the group models, so transforms come first.
    RenderTransforms();
    GatherLight();
    gfx->SetLight(light);
    RenderGeometry();
    // Outside the passes, the asserts in SetModelTransform and GetModelTransform then fail.
    currentGroup = -1;
    gfx->EndScene();
}

void nSceneServer::PresentScene()
{
    if (nGfxServer2* gfx = nGfxServer2::Instance())
        gfx->PresentScene();
}
