#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static nGuiServer* self(void* slf) { return static_cast<nGuiServer*>(slf); }

static void n_setrootpath(void* slf, nCmd* cmd) { self(slf)->SetRootPath(cmd->In()->GetS()); }
static void n_getrootpath(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetRootPath()); }

bool nguiserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiServer");
    cl->SetInstanceSize(sizeof(nGuiServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setrootpath_s", MAKE_FOURCC('G', 'S', 'R', 'P'), n_setrootpath);
    cl->AddCmd("s_getrootpath_v", MAKE_FOURCC('G', 'G', 'R', 'P'), n_getrootpath);
    cl->EndCmds();
    return true;
}
