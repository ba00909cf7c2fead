#ifndef N_ATTACHMENTNODE2_H
#define N_ATTACHMENTNODE2_H
// A transform node (module "nattachmentnode2") below a skinned shape node
// that follows one joint of the entity's animation mixer, so that what
// hangs below it (a gun in a hand) moves with that joint. The joint is
// bound by index at once, or by name at the first render whose mixer
// knows the name.
#include "animmixer/nanimmixer.h"
#include "kernel/nvariable.h"
#include "math/matrix44.h"
#include "scene/ntransformnode.h"

class nAttachmentNode2 : public nTransformNode
{
public:
    virtual void SetJointByName(const char* name);
    virtual void SetJointByIndex(int index);
    bool IsJointBound() const { return jointBound; }
    int GetJointIndex() const { return jointIndex; }
    const char* GetJointName() const { return jointName.Get(); }
    // The node's matrix relative to its parent at the last render.
    const matrix44& GetJointMatrix() const { return jointMatrix; }

    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& parentMatrix) override;
    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nAttachmentNode2() override = default;

private:
    // The parent skin node's mixer variable; false after the log line when
    // the parent is no skin node.
    bool TakeParentVariable(const char* caller);
    // The mixer of the render context, null (logged) when it carries none.
    nAnimMixer* FindMixer(nRenderContext* renderContext);
    void ComputeJointMatrix(nRenderContext* renderContext);

    nVariable::Handle animMixerVar = nVariable::InvalidHandle;
    matrix44 jointMatrix;
    bool jointBound = false;
    int jointIndex = 0;
    nString jointName;
};

bool nattachmentnode2_init(nClass* cl, nKernelServer* ks);

#endif
