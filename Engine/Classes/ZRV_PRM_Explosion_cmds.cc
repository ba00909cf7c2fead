// Registration of ZRV_PRM_Explosion: it answers the commands of every block.
#include "ZRV_PRM_Explosion.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmexplosion_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Explosion");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Explosion));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
