// Registration of ZRV_PRM_Creator: it answers the commands of composites and blocks.
#include "ZRV_PRM_Creator.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvprmcreator_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Creator");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Creator));
    ks->AddClass("zrvprmcomposite", cl);
    initEmptyCommands(cl);
    return true;
}
