/*
 * Binds a model to its own render context and attaches that context to the scene with the current
 * transform, frame number and time. setModel must come before render, because it adds the time
 * variable that render looks up and changes.
 */
#include "ZRV_GO_ModelContext.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"

ZRV_GO_ModelContext::~ZRV_GO_ModelContext()
{
    // The model can die before this object, and then there is nothing left to notify.
    if (nSceneNode* model = getModel())
        model->RenderContextDestroyed(&m_render_context);
}

void ZRV_GO_ModelContext::setModel(nSceneNode* model, const vector4& wind)
{
    ZRV_Game* game = ZRV_Game::getInstance();
    m_render_context.SetRootNode(model);
    m_render_context.AddVariable(nVariable(game->getTimeVariable(), 0.5f));
    m_render_context.AddVariable(nVariable(game->getWindVariable(), wind));
    model->RenderContextCreated(&m_render_context);
}

void ZRV_GO_ModelContext::render(const matrix44& transform, double time, int frame_id)
{
    if (!getModel())
        return;
    m_render_context.SetTransform(transform);
    m_render_context.SetFrameId(frame_id);
    nVariable* var = m_render_context.GetVariable(ZRV_Game::getInstance()->getTimeVariable());
    ZRV_CHECK(var, "ptr_var");
    var->SetFloat(float(time));
    if (nSceneServer* scene = nSceneServer::Instance())
        scene->Attach(&m_render_context);
}
