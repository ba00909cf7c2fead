// Script commands of the file server, for the start-up script.
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static nFileServer2* Self(void* slf)
{
    return static_cast<nFileServer2*>(slf);
}

static void n_setassign(void* slf, nCmd* cmd)
{
    // Each GetS takes the next argument, and C++ leaves the order of evaluating call arguments
    // open, so the name is read in a statement of its own before the path.
    const char* name = cmd->In()->GetS();
    Self(slf)->SetAssign(name, cmd->In()->GetS());
}

static void n_getassign(void* slf, nCmd* cmd)
{
    // The nString from GetAssign lives until the end of this statement, so the pointer stays valid
    // during SetS.
    cmd->Out()->SetS(Self(slf)->GetAssign(cmd->In()->GetS()).Get());
}

static void n_fileexists(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(Self(slf)->FileExists(cmd->In()->GetS()));
}

static void n_makepath(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(Self(slf)->MakePath(cmd->In()->GetS()));
}

static void n_copyfile(void* slf, nCmd* cmd)
{
    // Read first for the same reason as in n_setassign; swapped, the copy would run backwards.
    const char* from = cmd->In()->GetS();
    cmd->Out()->SetB(Self(slf)->CopyFile(from, cmd->In()->GetS()));
}

static void n_manglepath(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(Self(slf)->ManglePath(cmd->In()->GetS()).Get());
}

static void n_deletefile(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(Self(slf)->DeleteFile(cmd->In()->GetS()));
}

bool nfileserver2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nFileServer2");
    cl->SetInstanceSize(sizeof(nFileServer2));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letter before the name gives the result (v none, s string, b bool) and those after it
    // the arguments; they must agree with the handler's SetS, SetB and GetS calls.
    cl->AddCmd("v_setassign_ss", MAKE_FOURCC('S', 'A', 'S', 'S'), n_setassign);
    cl->AddCmd("s_getassign_s", MAKE_FOURCC('G', 'A', 'S', 'S'), n_getassign);
    cl->AddCmd("b_fileexists_s", MAKE_FOURCC('F', 'E', 'X', 'S'), n_fileexists);
    cl->AddCmd("b_makepath_s", MAKE_FOURCC('M', 'K', 'P', 'T'), n_makepath);
    cl->AddCmd("b_copyfile_ss", MAKE_FOURCC('C', 'P', 'Y', 'F'), n_copyfile);
    cl->AddCmd("s_manglepath_s", MAKE_FOURCC('M', 'N', 'G', 'L'), n_manglepath);
    cl->AddCmd("b_deletefile_s", MAKE_FOURCC('D', 'E', 'L', 'F'), n_deletefile);
    cl->EndCmds();
    return true;
}
