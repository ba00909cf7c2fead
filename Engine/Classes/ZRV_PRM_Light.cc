/*
 * Loads a light's model and settles its colours, first from the model and then from the keys. The
 * model can be held twice: clear gives back the reference that came with load, while setReferenced
 * keeps another through a second handle, so that one can end without the other.
 */
#include "ZRV_PRM_Light.h"
#include "ZRV_Resources.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"
#include "scene/nabstractshadernode.h"

ZRV_PRM_Light::~ZRV_PRM_Light()
{
    clear();
}

bool ZRV_PRM_Light::init()
{
    if (m_b_inited)
        return true;
    if (GetHead()) {
        n_printf("Container is not allowed for class: %s", GetClass()->GetName());
        return false;
    }
    m_b_inited = true;
    return true;
}

void ZRV_PRM_Light::readModelColours()
{
    nRoot* model = m_ref_model.get();
    if (!model->IsA("nabstractshadernode"))
        return;
    nAbstractShaderNode* node = static_cast<nAbstractShaderNode*>(model);
    m_v_ambient = node->GetVector(nShaderState::LightAmbient);
    m_v_diffuse = node->GetVector(nShaderState::LightDiffuse);
    m_v_specular = node->GetVector(nShaderState::LightSpecular);
    m_v_diffuse1 = node->GetVector(nShaderState::LightDiffuse1);
    m_v_specular1 = node->GetVector(nShaderState::LightSpecular1);
}

bool ZRV_PRM_Light::load()
{
    if (m_b_loaded)
        return true;
    if (isParam(P_MODEL)) {
        m_ref_model = ZRV_Resources::loadModel(getParam(P_MODEL).getString());
        // A model that did not load is no failure here; the keys can still set colours.
        if (m_ref_model.isvalid())
            readModelColours();
    }
    // Keys must come after the model: if the model gives diffuse (1, 1, 1, 1) and the key (1, 0,
    // 0, 1), the key's value stays. A colour without a key keeps the model's.
    if (isParam(P_AMBIENT))
        m_v_ambient = getParam(P_AMBIENT).getVector4();
    if (isParam(P_DIFFUSE))
        m_v_diffuse = getParam(P_DIFFUSE).getVector4();
    if (isParam(P_SPECULAR))
        m_v_specular = getParam(P_SPECULAR).getVector4();
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Light::clear()
{
    if (m_b_loaded) {
        if (m_ref_model.isvalid())
            m_ref_model->Release();
        m_ref_model.invalidate();
        m_b_loaded = false;
    }
    m_b_inited = false;
    ZRV_PRM_Parameters::clear();
}

void ZRV_PRM_Light::setReferenced(bool referenced)
{
    // Tests m_b_referenced before the base call receives the new state, so that only a change of
    // state adds or releases a reference.
    if (referenced && !m_b_referenced && m_ref_model.isvalid()) {
        m_ref_referenced_model = m_ref_model.get();
        m_ref_referenced_model->AddRef();
    } else if (!referenced && m_b_referenced && m_ref_referenced_model.isvalid()) {
        m_ref_referenced_model->Release();
        m_ref_referenced_model.invalidate();
    }
    ZRV_PRM_Parameters::setReferenced(referenced);
}

bool zrvprmlight_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Light");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Light));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
