// Registration of ZRV_PRM_Gun: it answers the commands of every block.
#include "ZRV_PRM_Gun.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmgun_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Gun");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Gun));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
