// Registration of ZRV_Space, which has no commands of its own.
#include "ZRV_Space.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_Space");
    cl->SetInstanceSize(sizeof(ZRV_Space));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
