#include "ZRV_VIS_Agent.h"
#include "ZRV_VIS_Space.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Gate.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nvariableserver.h"
#include "scene/nabstractshadernode.h"
#include "scene/nsceneserver.h"
#include "spatial/nspatialelement.h"
#include "spatial/nspatialsector.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

static ZRV_Game* game()
{
    ZRV_Game* ptr_game = ZRV_Game::getInstance();
    n_assert(ptr_game);
    return ptr_game;
}

// Actors and heroes carry a mixer for their skin and hold objects.
static ZRV_GO_Actor* animated(ZRV_GO_GameObject* obj)
{
    const int type = obj->getType();
    return type == ZRV_GO_GameObject::ACTOR || type == ZRV_GO_GameObject::HERO ? static_cast<ZRV_GO_Actor*>(obj)
                                                                               : nullptr;
}

// The object's own mixer that skins its model: actors', heroes' and gates'.
static nAnimMixer* animMixer(ZRV_GO_GameObject* obj)
{
    if (ZRV_GO_Actor* actor = animated(obj))
        return actor->getAnimMixer();
    if (obj->getType() == ZRV_GO_GameObject::GATE)
        return static_cast<ZRV_GO_Gate*>(obj)->getAnimMixer();
    return nullptr;
}

ZRV_VIS_Agent::ZRV_VIS_Agent()
{
    m_bbox.set(vector3(), vector3());
}

ZRV_VIS_Agent::~ZRV_VIS_Agent()
{
    // the element leaves the sector as it dies
    delete m_ptr_spatial_element;
    if (nSceneNode* root = m_render_context.GetRootNode())
        root->RenderContextDestroyed(&m_render_context);
}

void ZRV_VIS_Agent::setSpace(ZRV_VIS_Space* space)
{
    m_ref_space = space;
}

ZRV_PRM_Visual* ZRV_VIS_Agent::visualParams() const
{
    return static_cast<ZRV_PRM_Visual*>(gameObject()->getPrototype()->getVisualParams());
}

void ZRV_VIS_Agent::init()
{
    ZRV_PRM_Visual* params = visualParams();
    if (params->getType() == ZRV_PRM_Visual::VISIBLE)
        initVisible(params);
    synchronize();
}

void ZRV_VIS_Agent::initVisible(ZRV_PRM_Visual* params)
{
    m_clock.setRunning(params->isLocalTime());
    setFlag(F_GLOBAL_TIME, params->isGlobalTime());
    nRoot* level = gameObject()->getLevel();
    n_assert(level && level->IsA("zrvlevel"));
    m_render_context.AddVariable(nVariable(game()->getTimeVariable(), 0.0f));
    m_render_context.AddVariable(nVariable(game()->getWindVariable(), static_cast<ZRV_Level*>(level)->getWind()));
    if (nAnimMixer* mixer = animMixer(gameObject()))
        m_render_context.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandleByName("animmixer"),
                                               static_cast<void*>(mixer)));
    if (params->getTransparency() >= 0.0f)
        setTransparency(params->getTransparency());
    if (nSceneNode* root = params->getCurrentSceneNode()) {
        m_render_context.SetRootNode(root);
        root->RenderContextCreated(&m_render_context);
    }
    // further agents of the prototype take the next sub-object, the last one at the end
    if (params->isMultiObject())
        params->nextSceneNode();
}

void ZRV_VIS_Agent::synchronize()
{
    m_render_context.SetTransform(gameObject()->getTransformation());
    updateBoundingBox();
    if (m_ptr_spatial_element && m_ref_space.isvalid())
        m_ref_space->getRootSector()->UpdateElement(m_ptr_spatial_element, m_bbox);
}

// The root node's box in the object's space. A node without geometry keeps
// the box round its children, already moved by its own transform, as its
// local box (the visual block made it so); a shape keeps its mesh's box, which
// its own transform must still move, or a sub-object placed inside its model
// would be culled where it is not drawn.
static bbox3 rootBox(nSceneNode* root)
{
    bbox3 box = root->GetLocalBox();
    if (root->HasGeometry() && root->HasTransform())
        box.transform(static_cast<nTransformNode*>(root)->GetTransform());
    return box;
}

const bbox3& ZRV_VIS_Agent::updateBoundingBox()
{
    nSceneNode* root = m_render_context.GetRootNode();
    m_bbox = root ? rootBox(root) : visualParams()->getBox();
    m_bbox.transform(m_render_context.GetTransform());
    return m_bbox;
}

void ZRV_VIS_Agent::render(double time, double frame_time, int frame_id)
{
    ZRV_GO_GameObject* obj = gameObject();
    if (obj->isLocked())
        return;
    if (m_render_context.GetRootNode()) {
        m_render_context.SetFrameId(frame_id);
        if (m_u_flags & F_GLOBAL_TIME)
            setTimeVariable(float(time));
        else
            updateTime();
        attach();
    }
    setRendering(true);
    obj->update(time, frame_time, frame_id);
    setRendering(false);
}

// Held objects of actors and heroes are drawn by their holders.
void ZRV_VIS_Agent::renderInactive()
{
    ZRV_GO_GameObject* obj = gameObject();
    if (obj->isLocked() || !m_render_context.GetRootNode())
        return;
    attach();
    if (ZRV_GO_Actor* actor = animated(obj)) {
        setRendering(true);
        actor->updateHeldObjects();
        setRendering(false);
    }
}

void ZRV_VIS_Agent::attach()
{
    if (nSceneServer* scene = nSceneServer::Instance())
        scene->Attach(&m_render_context);
}

void ZRV_VIS_Agent::startTime(bool start, float duration, bool forward)
{
    m_clock.start(start, duration, forward, game()->getTime());
}

void ZRV_VIS_Agent::updateTime()
{
    setTimeVariable(m_clock.update(game()->getTime()));
}

// Only visible agents carry "time".
void ZRV_VIS_Agent::setTimeVariable(float time)
{
    if (nVariable* var = m_render_context.GetVariable(game()->getTimeVariable()))
        var->SetFloat(time);
}

void ZRV_VIS_Agent::setTransparency(float alpha)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    nShaderParams& overrides = m_render_context.GetShaderOverrides();
    if (!gfx || gfx->GetFeatureSet() >= nGfxServer2::DX9) {
        overrides.SetArg(nShaderState::MatTransparency, nShaderArg(alpha));
        return;
    }
    // older feature sets take the alpha as the top byte of a colour
    const unsigned packed = unsigned(int(alpha * 255.0f)) << 24;
    overrides.SetArg(nShaderState::MatTransparency, nShaderArg(int(packed)));
}

float ZRV_VIS_Agent::getTransparency() const
{
    const nShaderArg& arg = m_render_context.GetShaderOverrides().GetArg(nShaderState::MatTransparency);
    if (arg.GetType() == nShaderArg::Float)
        return arg.GetFloat();
    if (arg.GetType() == nShaderArg::Int)
        return float(unsigned(arg.GetInt()) >> 24) / 255.0f;
    nSceneNode* root = m_render_context.GetRootNode();
    if (root && root->IsA("nabstractshadernode")) {
        const nAbstractShaderNode* node = static_cast<nAbstractShaderNode*>(root);
        if (node->HasParam(nShaderState::MatTransparency))
            return node->GetFloat(nShaderState::MatTransparency);
    }
    return 1.0f;
}

void ZRV_VIS_Agent::setTextureIndex(int index)
{
    const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandleByName("texindex");
    m_render_context.AddVariable(nVariable(handle, index));
}

bool zrvvisagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_VIS_Agent");
    cl->SetInstanceSize(sizeof(ZRV_VIS_Agent));
    ks->AddClass("zrvagent", cl);
    initEmptyCommands(cl);
    return true;
}
