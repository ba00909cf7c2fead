// Registration of ZRV_TXT_Server.
#include "ZRV_TXT_Server.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvtxtserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_TXT_Server");
    cl->SetInstanceSize(sizeof(ZRV_TXT_Server));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
