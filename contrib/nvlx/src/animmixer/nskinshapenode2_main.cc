/*
 * Draws a character skin in fragments, each a mesh group with its own joint palette, posed by an
 * anim mixer found at render time. BeginFragments sizes the list and must come before the joint
 * setters, which index into it. RenderGeometry looks the mixer up in the render context, hands its
 * skeleton and this node to the shared renderer and submits each fragment. DrawSkinGroup issues
 * the draw, taking its context from drawingContext, which is set only during that pass.
 */
#include "animmixer/nskinshapenode2.h"
#include "kernel/nlog.h"
#include "kernel/nvariableserver.h"
#include "scene/nrendercontext.h"

nSkinShapeNode2::nSkinShapeNode2() :
    fragments(0, 16)
{
    SetMeshUsage(65);
}

void nSkinShapeNode2::SetAnimMixerVar(const char* varName)
{
    n_assert(varName);
    animMixerVar = nVariableServer::Instance()->GetVariableHandleByName(varName);
}

const char* nSkinShapeNode2::GetAnimMixerVar() const
{
    const char* name = nVariableServer::Instance()->GetVariableName(animMixerVar);
    // An unknown handle gives an empty string rather than null, so the name can go straight into a
    // %s message.
    return name ? name : "";
}

void nSkinShapeNode2::BeginFragments(int num)
{
    n_assert(num > 0);
    // Fragments of an earlier setup are dropped, so their palettes have to be filled again.
    fragments.Clear();
    fragments.SetFixedSize(num);
}

void nSkinShapeNode2::SetJointIndices(int fragment, int firstSlot, const int joints[8])
{
    nCharJointPalette& palette = fragments[fragment].GetJointPalette();
    // The palette needs its size before this call, as an empty one fails for every slot. Joints
    // come in blocks of eight, so successive calls use first slots 0, 8, 16.
    n_assert(firstSlot >= 0 && firstSlot < palette.GetNumJoints());
    palette.SetJointIndices(firstSlot, joints, 8);
}

int nSkinShapeNode2::GetJointIndex(int fragment, int slot) const
{
    const nCharJointPalette& palette = fragments[fragment].GetJointPalette();
    n_assert(slot >= 0 && slot < palette.GetNumJoints());
    return palette.GetJointIndexAt(slot);
}

nCharSkinRenderer& nSkinShapeNode2::GetSkinRenderer()
{
    // One renderer serves all nodes of this class and is built on first use.
    static nCharSkinRenderer renderer;
    return renderer;
}

nAnimMixer* nSkinShapeNode2::FindAnimMixer(nRenderContext* renderContext, nVariable::Handle var)
{
    const nVariable* variable = renderContext->GetVariable(var);
    // A missing variable is an error the caller reports; a variable that holds no object is an
    // assertion failure.
    if (!variable)
        return nullptr;
    nAnimMixer* animMixer = static_cast<nAnimMixer*>(variable->GetObj());
    n_assert(animMixer);
    return animMixer;
}

bool nSkinShapeNode2::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    nAnimMixer* animMixer = FindAnimMixer(renderContext, animMixerVar);
    if (!animMixer) {
        n_printf("nSkinShapeNode2::RenderGeometry() - Error: Anim mixer variable '%s' was not found on the given "
                 "entity's render context.  Render failed.\n", GetAnimMixerVar());
        return false;
    }
    nCharSkinRenderer& renderer = GetSkinRenderer();
    // Set before Begin because DrawSkinGroup has no context parameter, and cleared after End so no
    // pointer to the context outlives the pass.
    drawingContext = renderContext;
    renderer.Begin(&animMixer->GetCharSkeleton(), this);
    for (const nCharFragment& fragment : fragments)
        renderer.Render(fragment.GetMeshGroupIndex(), fragment.GetJointPalette());
    renderer.End();
    drawingContext = nullptr;
    return true;
}

bool nSkinShapeNode2::DrawSkinGroup(int meshGroupIndex, const matrix44* matrices, int numMatrices)
{
    return DrawGroup(drawingContext, meshGroupIndex, matrices, numMatrices);
}
