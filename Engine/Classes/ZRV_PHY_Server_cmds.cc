// Registration of ZRV_PHY_Server.
#include "ZRV_PHY_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvphyserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PHY_Server");
    cl->SetInstanceSize(sizeof(ZRV_PHY_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
