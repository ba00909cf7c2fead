/*
 * Places a transform node at a joint of the character drawn by its parent skin node. The setters
 * take the mixer variable's handle from the parent and store a joint name or index. Rendering uses
 * that handle to find the mixer in the render context, resolves a pending name once, and combines
 * the node's transform with the joint's matrix.
 */
#include "animmixer/nattachmentnode2.h"
#include "animmixer/nskinshapenode2.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nlog.h"
#include "kernel/nvariableserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include <cstring>

// The class name is compared exactly, so a parent of a class derived from nskinshapenode2 is
// refused too. On failure the old handle stays as it was.
bool nAttachmentNode2::TakeParentVariable(const char* caller)
{
    nRoot* parent = GetParent();
    if (!parent || std::strcmp(parent->GetClass()->GetName(), "nskinshapenode2") != 0) {
        n_printf("nAttachmentNode2::%s() - Error: can only function if it is parented by an nSkinShapeNode2.  "
                 "Call failed.\n", caller);
        return false;
    }
    animMixerVar = static_cast<nSkinShapeNode2*>(parent)->GetAnimMixerVarHandle();
    return true;
}

void nAttachmentNode2::SetJointByName(const char* name)
{
    // Only the name is stored, since no mixer is at hand to look it up in; ComputeJointMatrix does
    // that at render time.
    if (TakeParentVariable("SetJointByName"))
        jointName = name;
}

void nAttachmentNode2::SetJointByIndex(int index)
{
    if (!TakeParentVariable("SetJointByIndex"))
        return;
    jointIndex = index;
    jointBound = true;
}

// Entities place attachments only where their context carries the mixer;
// one that does not is drawn at the node's own transform.
nAnimMixer* nAttachmentNode2::FindMixer(nRenderContext* renderContext)
{
    nAnimMixer* animMixer = nSkinShapeNode2::FindAnimMixer(renderContext, animMixerVar);
    if (!animMixer)
        n_printf("nAttachmentNode2 '%s': the render context carries no animation mixer.\n", GetFullName().Get());
    return animMixer;
}

void nAttachmentNode2::ComputeJointMatrix(nRenderContext* renderContext)
{
    // This is the result for every early return below: with no joint, parent or mixer, the node
    // keeps its own transform.
    jointMatrix = GetTransform();
    if (!jointBound && jointName.IsEmpty())
        return;
    // The handle is fetched again before a name is resolved, so a variable set on the parent after
    // SetJointByName is still picked up.
    if (!jointBound && !TakeParentVariable("SetJointByName"))
        return;
    nAnimMixer* animMixer = FindMixer(renderContext);
    if (!animMixer)
        return;
    if (!jointBound) {
        const nVariable::Handle name = nVariableServer::Instance()->GetVariableHandleByName(jointName.Get());
        const int index = animMixer->GetJointIndexByName(name);
        // The joint stays unbound, so the lookup is repeated at the next render.
        if (index == nAnimMixer::InvalidJoint)
            return;
        jointIndex = index;
        jointBound = true;
    }
    // A bound index is checked against the mixer of the current context, as SetJointByIndex
    // accepts any number.
    n_assert(jointIndex >= 0 && jointIndex < animMixer->GetNumJoints());
    jointMatrix = GetTransform() * animMixer->GetCharSkeleton().GetJointAt(jointIndex).GetMatrix();
}

bool nAttachmentNode2::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                       const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    ComputeJointMatrix(renderContext);
    sceneServer->SetModelTransform(ViewerLocked(jointMatrix) * parentMatrix);
    return true;
}
