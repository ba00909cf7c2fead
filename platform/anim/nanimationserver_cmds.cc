/*
 * Registers the animation server as a subclass of nroot, with an empty command list.
 */
#include "anim/nanimationserver.h"
#include "kernel/nkernelserver.h"

bool nanimationserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAnimationServer");
    cl->SetInstanceSize(sizeof(nAnimationServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}
