// Registration of ZRV_AI_Server.
#include "ZRV_AI_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvaiserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Server");
    cl->SetInstanceSize(sizeof(ZRV_AI_Server));
    // The parent named here corresponds to nRoot, the C++ base class of the server.
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
