// Registration, script commands and save commands of nShadowSkinShapeNode2.
#include "animmixer/nshadowskinshapenode2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nShadowSkinShapeNode2* node(void* slf) { return static_cast<nShadowSkinShapeNode2*>(slf); }

void n_setmesh(void* slf, nCmd* cmd) { node(slf)->SetMesh(cmd->In()->GetS()); }
void n_getmesh(void* slf, nCmd* cmd) { cmd->Out()->SetS(node(slf)->GetMesh()); }
void n_setanimmixervar(void* slf, nCmd* cmd) { node(slf)->SetAnimMixerVar(cmd->In()->GetS()); }

}  // namespace

bool nshadowskinshapenode2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nShadowSkinShapeNode2");
    cl->SetInstanceSize(sizeof(nShadowSkinShapeNode2));
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    // SaveCmds looks up SSHM and SAMV by these codes, so both places must agree. The mixer
    // variable has a setter command but no getter command; saving reads it through the C++ method
    // instead.
    cl->AddCmd("v_setmesh_s", MAKE_FOURCC('S', 'S', 'H', 'M'), n_setmesh);
    cl->AddCmd("s_getmesh_v", MAKE_FOURCC('G', 'S', 'H', 'M'), n_getmesh);
    cl->AddCmd("v_setanimmixervar_s", MAKE_FOURCC('S', 'A', 'M', 'V'), n_setanimmixervar);
    cl->EndCmds();
    return true;
}

// Stops at once if the parent class cannot save, so nothing of this node follows a failed start.
bool nShadowSkinShapeNode2::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
        return false;
    // Written even when no mesh is set, in which case the argument is an empty string.
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'S', 'H', 'M'));
    cmd->In()->SetS(GetMesh());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'A', 'M', 'V'));
    // The node keeps a variable handle, not a name; GetAnimMixerVar turns it back into text, with
    // an empty string if the server knows no name for it.
    cmd->In()->SetS(GetAnimMixerVar());
    ps->PutCmd(cmd);
    return true;
}
