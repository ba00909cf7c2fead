// Registration of ZRV_AI_Agent.
#include "ZRV_AI_Agent.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

// Puts the class below zrvagent, matching its C++ base, and tells the kernel the instance size.
bool zrvaiagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Agent");
    cl->SetInstanceSize(sizeof(ZRV_AI_Agent));
    ks->AddClass("zrvagent", cl);
    initEmptyCommands(cl);
    return true;
}
