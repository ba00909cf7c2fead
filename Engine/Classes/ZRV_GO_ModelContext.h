#ifndef ZRV_GO_MODELCONTEXT_H
#define ZRV_GO_MODELCONTEXT_H
// A model that a game object draws itself, without a visual agent: its
// render context with the "time" and "wind" variables, attached to the
// scene once per render.
#include "scene/nrendercontext.h"
#include "math/vector4.h"

class nSceneNode;

class ZRV_GO_ModelContext
{
public:
    ZRV_GO_ModelContext() = default;
    ZRV_GO_ModelContext(const ZRV_GO_ModelContext&) = delete;
    ZRV_GO_ModelContext& operator=(const ZRV_GO_ModelContext&) = delete;
    ~ZRV_GO_ModelContext();

    // Makes the model the context's root; "time" starts at 0.5.
    void setModel(nSceneNode* model, const vector4& wind);
    // Null when none was set or it died.
    nSceneNode* getModel() const { return m_render_context.GetRootNode(); }
    // Draws the model at the transform in this frame; nothing without a model.
    void render(const matrix44& transform, double time, int frame_id);
    const nRenderContext& getRenderContext() const { return m_render_context; }

private:
    nRenderContext m_render_context;
};

#endif
