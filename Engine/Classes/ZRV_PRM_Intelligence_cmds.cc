// Registration of ZRV_PRM_Intelligence: it answers the commands of every block.
#include "ZRV_PRM_Intelligence.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmintelligence_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Intelligence");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Intelligence));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
