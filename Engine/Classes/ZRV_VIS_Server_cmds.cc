// Registration of ZRV_VIS_Server.
#include "ZRV_VIS_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvvisserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_VIS_Server");
    cl->SetInstanceSize(sizeof(ZRV_VIS_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
