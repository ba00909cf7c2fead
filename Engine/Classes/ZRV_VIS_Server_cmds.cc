// Registration and script commands of ZRV_VIS_Server.
#include "ZRV_VIS_Server.h"
#include "kernel/nkernelserver.h"

// The flag is static, so the command ignores the object it is called on and switches debugging for
// the class as a whole.
static void n_toggledebug(void*, nCmd*) { ZRV_VIS_Server::toggleDebug(); }

bool zrvvisserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_VIS_Server");
    cl->SetInstanceSize(sizeof(ZRV_VIS_Server));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->EndCmds();
    return true;
}
