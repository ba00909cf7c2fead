// Registration of ZRV_PRM_Projectile: it answers the commands of every block.
#include "ZRV_PRM_Projectile.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmprojectile_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Projectile");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Projectile));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
