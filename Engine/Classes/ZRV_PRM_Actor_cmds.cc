// Registration of ZRV_PRM_Actor: it answers the commands of every block.
#include "ZRV_PRM_Actor.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmactor_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Actor");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Actor));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
