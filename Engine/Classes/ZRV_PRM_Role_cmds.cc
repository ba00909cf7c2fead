// Registration of ZRV_PRM_Role: it answers the commands of every block.
#include "ZRV_PRM_Role.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmrole_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Role");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Role));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
