// Registration and script command of ZRV_PHY_Space.
#include "ZRV_PHY_Space.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// The kernel passes the object untyped; the cast relies on registration for this class.
static void n_toggledebug(void* slf, nCmd*)
{
    static_cast<ZRV_PHY_Space*>(slf)->toggleDebug();
}

// The command's signature has no input or output, so n_toggledebug() ignores its nCmd.
bool zrvphyspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PHY_Space");
    cl->SetInstanceSize(sizeof(ZRV_PHY_Space));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->EndCmds();
    return true;
}
