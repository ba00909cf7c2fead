// Registration and script commands of ZRV_VIS_Space.
#include "ZRV_VIS_Space.h"
#include "kernel/nkernelserver.h"

// Unlike the server's command of the same name, this one switches only the space it is called on,
// since the flag is a member.
static void n_toggledebug(void* slf, nCmd*) { static_cast<ZRV_VIS_Space*>(slf)->toggleDebug(); }

bool zrvvisspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_VIS_Space");
    cl->SetInstanceSize(sizeof(ZRV_VIS_Space));
    ks->AddClass("zrvspace", cl);
    cl->BeginCmds();
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->EndCmds();
    return true;
}
