// Registration of ZRV_RPG_Agent.
#include "ZRV_RPG_Agent.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

// Makes zrvagent the superclass; with no commands of its own, the class answers those it inherits.
bool zrvrpgagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_RPG_Agent");
    cl->SetInstanceSize(sizeof(ZRV_RPG_Agent));
    ks->AddClass("zrvagent", cl);
    initEmptyCommands(cl);
    return true;
}
