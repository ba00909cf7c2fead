// Registration of ZRV_PRM_Trigger: it answers the commands of every block.
#include "ZRV_PRM_Trigger.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmtrigger_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Trigger");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Trigger));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
