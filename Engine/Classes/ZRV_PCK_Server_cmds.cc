// Registration of ZRV_PCK_Server.
#include "ZRV_PCK_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvpckserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PCK_Server");
    cl->SetInstanceSize(sizeof(ZRV_PCK_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
