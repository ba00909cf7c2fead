// Registration, script commands and save commands of nMemoryAnimTimeline.
#include "animmixer/nmemoryanimtimeline.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

namespace {

nMemoryAnimTimeline* tl(void* slf) { return static_cast<nMemoryAnimTimeline*>(slf); }

void n_setanim(void* slf, nCmd* cmd) { tl(slf)->SetAnim(cmd->In()->GetS()); }
void n_getanim(void* slf, nCmd* cmd) { cmd->Out()->SetS(tl(slf)->GetAnimName().Get()); }
void n_setanimstate(void* slf, nCmd* cmd) { tl(slf)->SetAnimState(cmd->In()->GetI()); }
void n_getanimstate(void* slf, nCmd* cmd) { cmd->Out()->SetI(tl(slf)->GetAnimState()); }

}  // namespace

bool nmemoryanimtimeline_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nMemoryAnimTimeline");
    cl->SetInstanceSize(sizeof(nMemoryAnimTimeline));
    ks->AddClass("nanimtimeline", cl);
    cl->BeginCmds();
    // In a command's name the letters before the first underscore give the results and those after
    // the last give the arguments: v_setanim_s takes a string and returns nothing.
    cl->AddCmd("v_setanim_s", MAKE_FOURCC('S', 'T', 'A', 'N'), n_setanim);
    cl->AddCmd("s_getanim_v", MAKE_FOURCC('G', 'T', 'A', 'N'), n_getanim);
    cl->AddCmd("v_setanimstate_i", MAKE_FOURCC('S', 'T', 'A', 'S'), n_setanimstate);
    cl->AddCmd("i_getanimstate_v", MAKE_FOURCC('G', 'T', 'A', 'S'), n_getanimstate);
    cl->EndCmds();
    return true;
}

// Writes the parent's commands first, then animation name, group number and bone switches. The
// bone commands are not registered in this file, so the parent class has to supply BEBO, STBE and
// ENBO.
bool nMemoryAnimTimeline::SaveCmds(nPersistServer* ps)
{
    if (!nAnimTimeline::SaveCmds(ps))
        return false;
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'T', 'A', 'N'));
    cmd->In()->SetS(GetAnimName().Get());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'T', 'A', 'S'));
    cmd->In()->SetI(GetAnimState());
    ps->PutCmd(cmd);
    // The bone count opens a block that ENBO closes. With two bones the output is BEBO 2, STBE for
    // bone 0, STBE for bone 1, ENBO; with none, the block is still written, but empty.
    cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'E', 'B', 'O'));
    cmd->In()->SetI(GetNumBones());
    ps->PutCmd(cmd);
    for (int i = 0; i < GetNumBones(); i++) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'T', 'B', 'E'));
        cmd->In()->SetI(i);
        // The arguments are filled in order, so the bone index must go in before its switch.
        cmd->In()->SetB(IsBoneEnabled(i));
        ps->PutCmd(cmd);
    }
    ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'N', 'B', 'O')));
    return true;
}
