/*
 * Registers the camera class beneath zrvgogameobject and gives scripts one command, which returns
 * the camera's cameraman as an object, or null when none could be made.
 */
#include "ZRV_GO_Camera.h"
#include "ZRV_AI_Cameraman.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static void n_getcameraman(void* slf, nCmd* cmd)
{
    cmd->Out()->SetO(static_cast<ZRV_GO_Camera*>(slf)->getCameraman());
}

bool zrvgocamera_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Camera");
    cl->SetInstanceSize(sizeof(ZRV_GO_Camera));
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    cl->AddCmd("o_getcameraman_v", MAKE_FOURCC('G', 'C', 'A', 'M'), n_getcameraman);
    cl->EndCmds();
    return true;
}
