// Registration of ZRV_SCR_Server.
#include "ZRV_SCR_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvscrserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SCR_Server");
    cl->SetInstanceSize(sizeof(ZRV_SCR_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
