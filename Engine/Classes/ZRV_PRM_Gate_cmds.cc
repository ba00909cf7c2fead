// Registration of ZRV_PRM_Gate: it answers the commands of every block.
#include "ZRV_PRM_Gate.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmgate_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Gate");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Gate));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
