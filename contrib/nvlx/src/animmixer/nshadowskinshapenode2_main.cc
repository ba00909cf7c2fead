/*
 * Casts the shadow of a skinned character. LoadResources obtains a shadow caster for the mesh
 * name, and RenderShadow gives it the skeleton of the context's animation mixer before drawing.
 * Shadows that are switched off or too far from the viewer are skipped first. The node owns one
 * reference to its caster, which it releases on a new mesh name, on unload and on destruction.
 */
#include "animmixer/nshadowskinshapenode2.h"
#include "animmixer/nskinshapenode2.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nlog.h"
#include "kernel/nvariableserver.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"

nShadowSkinShapeNode2::nShadowSkinShapeNode2() :
    allowShadowVar(nVariableServer::Instance()->GetVariableHandleByName("allowShadow"))
{
}

nShadowSkinShapeNode2::~nShadowSkinShapeNode2()
{
    ReleaseCaster();
}

void nShadowSkinShapeNode2::ReleaseCaster()
{
    if (nSkinShadowCaster* caster = shadowCaster.get_unsafe())
        caster->Release();
    shadowCaster.invalidate();
}

void nShadowSkinShapeNode2::SetMesh(const char* name)
{
    n_assert(name);
    meshName = name;
    // The old caster belongs to the old mesh. Dropping it makes the next LoadResources fetch one
    // for the new name, because that method keeps a caster that is still valid.
    ReleaseCaster();
}

void nShadowSkinShapeNode2::SetAnimMixerVar(const char* varName)
{
    n_assert(varName);
    animMixerVar = nVariableServer::Instance()->GetVariableHandleByName(varName);
}

const char* nShadowSkinShapeNode2::GetAnimMixerVar() const
{
    const char* name = nVariableServer::Instance()->GetVariableName(animMixerVar);
    return name ? name : "";
}

bool nShadowSkinShapeNode2::LoadResources()
{
    const bool ok = nTransformNode::LoadResources();
    if (shadowCaster.isvalid() || meshName.IsEmpty())
        return ok;
    nSkinShadowCaster* caster = static_cast<nSkinShadowCaster*>(
        nResourceServer::Instance()->NewResource("nskinshadowcaster", meshName.Get(), nResource::Other));
    n_assert2(caster, "shadowCaster");
    caster->LockMutex();
    // NewResource can return a caster that is already loaded, so its state is read under its lock
    // and the file is loaded only when needed.
    const bool loaded = caster->IsLoaded();
    caster->UnlockMutex();
    if (!loaded) {
        caster->SetFilename(meshName.Get());
        if (!caster->Load()) {
            n_printf("nShadowSkinShapeNode2 '%s': can't load the shadow mesh '%s'\n", GetFullName().Get(),
                     meshName.Get());
            n_assert_failed("shadowCaster->Load()", __FILE__, __LINE__, nullptr);
        }
    }
    shadowCaster = caster;
    return ok;
}

void nShadowSkinShapeNode2::UnloadResources()
{
    nTransformNode::UnloadResources();
    ReleaseCaster();
}

bool nShadowSkinShapeNode2::IsShadowAllowed(const nRenderContext* renderContext) const
{
    const nVariable* allow = renderContext->GetVariable(allowShadowVar);
    // A context without the variable allows shadows; only an explicit 0 forbids them.
    return !allow || allow->GetInt() != 0;
}

bool nShadowSkinShapeNode2::RenderShadow(nSceneServer*, nRenderContext* renderContext, const matrix44& modelMatrix)
{
    n_assert(renderContext);
    if (!IsShadowAllowed(renderContext))
        return true;
    const nGfxServer2* gfx = nGfxServer2::Instance();
    // Without a graphics server the viewer is taken to be at the origin.
    const vector3 viewer = gfx ? gfx->GetTransform(nGfxServer2::InvView).pos_component() : vector3();
    // The comparison is negated on purpose of its effect on NaN: a distance that is not a number
    // fails the test and is skipped, as is one of exactly MaxShadowDistance.
    if (!((viewer - modelMatrix.pos_component()).len() < MaxShadowDistance))
        return true;
    nAnimMixer* animMixer = nSkinShapeNode2::FindAnimMixer(renderContext, animMixerVar);
    if (!animMixer) {
        n_printf("nShadowSkinShapeNode2::RenderShadow() - Error: Anim mixer variable '%s' was not found on the "
                 "given entity's render context.  No shadow cast.\n", GetAnimMixerVar());
        // A missing mixer is reported as a failure, whereas the skips above return true because
        // casting no shadow is a valid outcome there.
        return false;
    }
    nSkinShadowCaster* caster = shadowCaster.get();
    // The skeleton comes from the mixer of this context, so it has to be set before every draw.
    caster->SetCharSkeleton(&animMixer->GetCharSkeleton());
    caster->RenderShadow(modelMatrix, groupIndex);
    return true;
}
