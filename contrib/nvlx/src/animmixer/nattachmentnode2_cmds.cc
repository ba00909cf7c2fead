// Registration, script commands and save commands of nAttachmentNode2.
#include "animmixer/nattachmentnode2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nAttachmentNode2* node(void* slf) { return static_cast<nAttachmentNode2*>(slf); }

void n_setjointbyname(void* slf, nCmd* cmd) { node(slf)->SetJointByName(cmd->In()->GetS()); }
void n_setjointbyindex(void* slf, nCmd* cmd) { node(slf)->SetJointByIndex(cmd->In()->GetI()); }

}  // namespace

bool nattachmentnode2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAttachmentNode2");
    cl->SetInstanceSize(sizeof(nAttachmentNode2));
    ks->AddClass("ntransformnode", cl);
    cl->BeginCmds();
    // The four-character codes tie registration to saving: SaveCmds asks for its command by the
    // same code, so a change to SJBI here must be repeated there.
    cl->AddCmd("v_setjointbyname_s", MAKE_FOURCC('S', 'J', 'B', 'N'), n_setjointbyname);
    cl->AddCmd("v_setjointbyindex_i", MAKE_FOURCC('S', 'J', 'B', 'I'), n_setjointbyindex);
    cl->EndCmds();
    return true;
}

// A name not resolved yet is not written.
bool nAttachmentNode2::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
        return false;
    // A joint given by name is also saved as an index once rendering has resolved it. The index is
    // then what a reloaded node starts with, and the name is not written.
    if (IsJointBound()) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'J', 'B', 'I'));
        cmd->In()->SetI(GetJointIndex());
        ps->PutCmd(cmd);
    }
    return true;
}
