/*
 * Creates an engine light node for the game object, fills it from the creator's light block and
 * attaches its render context to the scene at each update. The node is the only place where the
 * current colours live: setters write to it, getters read it back, and createCreator compares it
 * with the prototype to find what must be stored. Before init has made the node, updates and
 * setters do nothing and getters return a default vector.
 */
#include "ZRV_GO_Light.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Light.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "scene/nlightnode.h"
#include "scene/nsceneserver.h"

// Indexed by COLOUR, so the order must stay that of the enum: ambient, diffuse, specular.
static const nShaderState::Param COLOUR_PARAMS[] = {nShaderState::LightAmbient, nShaderState::LightDiffuse,
                                                    nShaderState::LightSpecular};

ZRV_GO_Light::ZRV_GO_Light()
{
    setFlags(F_LEVEL_UPDATE);
}

ZRV_GO_Light::~ZRV_GO_Light()
{
    // This pairs with RenderContextCreated in init. The reference is tested because the node may
    // already be gone, or init may not have run.
    if (m_ref_light_node.isvalid())
        m_ref_light_node->RenderContextDestroyed(&m_render_context);
}

// A creator's own light block answers first, key by key over the prototype's.
void ZRV_GO_Light::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Light* ptr_light_params = static_cast<ZRV_PRM_Light*>(creator->getLightParams());
    n_assert(ptr_light_params);
    // New objects with a relative name are made in the current directory, so the guard makes
    // "light" a child of this object.
    nCwdGuard guard(this);
    nLightNode* node = static_cast<nLightNode*>(nKernelServer::Instance()->NewNoFail("nlightnode", "light"));
    m_ref_light_node = node;
    node->SetVector(nShaderState::LightAmbient, ptr_light_params->getAmbient());
    node->SetVector(nShaderState::LightDiffuse, ptr_light_params->getDiffuse());
    node->SetVector(nShaderState::LightSpecular, ptr_light_params->getSpecular());
    // The second diffuse and specular colours are set only here; setColour does not reach them and
    // createCreator does not compare them.
    node->SetVector(nShaderState::LightDiffuse1, ptr_light_params->getDiffuse1());
    node->SetVector(nShaderState::LightSpecular1, ptr_light_params->getSpecular1());
    m_render_context.SetRootNode(node);
    node->RenderContextCreated(&m_render_context);
    // Gives the new context its transform before the first update attaches it.
    pushTransformToAgents();
}

void ZRV_GO_Light::update(double, double, int)
{
    if (nSceneServer* scene = nSceneServer::Instance())
        if (m_ref_light_node.isvalid())
            scene->Attach(&m_render_context);
}

void ZRV_GO_Light::pushTransformToAgents()
{
    ZRV_GO_GameObject::pushTransformToAgents();
    m_render_context.SetTransform(getTransformation());
}

void ZRV_GO_Light::setColour(COLOUR which, const vector4& colour)
{
    if (m_ref_light_node.isvalid())
        m_ref_light_node->SetVector(COLOUR_PARAMS[which], colour);
}

vector4 ZRV_GO_Light::getColour(COLOUR which) const
{
    return m_ref_light_node.isvalid() ? m_ref_light_node->GetVector(COLOUR_PARAMS[which]) : vector4();
}

// Colours that left the prototype's values are kept in a light block.
ZRV_PRM_Creator* ZRV_GO_Light::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    if (!creator)
        return nullptr;
    // The comparison is with the prototype and not with the creator the light was made from, so a
    // colour that came from a creator's block is stored again.
    ZRV_PRM_Light* params = static_cast<ZRV_PRM_Light*>(getPrototype()->getLightParams());
    if (!params || !m_ref_light_node.isvalid())
        return creator;
    const vector4 original[] = {params->getAmbient(), params->getDiffuse(), params->getSpecular()};
    const int keys[] = {ZRV_PRM_Parameters::P_AMBIENT, ZRV_PRM_Parameters::P_DIFFUSE, ZRV_PRM_Parameters::P_SPECULAR};
    ZRV_PRM_Parameters* block = nullptr;
    for (int i = AMBIENT; i <= SPECULAR; i++) {
        vector4 now = getColour(COLOUR(i));
        if (now.isequal(original[i], 0.00001f))
            continue;
        // The block is made at the first differing colour, so a light with the prototype's colours
        // stores none. It takes the name of the prototype's block.
        if (!block) {
            nCwdGuard guard(creator);
            block = static_cast<ZRV_PRM_Parameters*>(nKernelServer::Instance()->NewNoFail("zrvprmlight", params->GetName()));
        }
        block->setParam(keys[i], ZRV_DT_Parameter(now));
    }
    return creator;
}
