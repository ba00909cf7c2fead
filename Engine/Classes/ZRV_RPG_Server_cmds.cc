// Registration of ZRV_RPG_Server.
#include "ZRV_RPG_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvrpgserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_RPG_Server");
    cl->SetInstanceSize(sizeof(ZRV_RPG_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
