// Registration and script command of ZRV_PRM_Prototype.
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static void n_saveasknownobject(void* slf, nCmd*)
{
    static_cast<ZRV_PRM_Prototype*>(slf)->saveAsKnownObject();
}

bool zrvprmprototype_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Prototype");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Prototype));
    ks->AddClass("zrvprmcomposite", cl);
    cl->BeginCmds();
    // The command takes and returns nothing, as the v on each side of its name says, so a script
    // does not see the bool that saveAsKnownObject returns.
    cl->AddCmd("v_saveasknownobject_v", MAKE_FOURCC('S', 'A', 'K', 'O'), n_saveasknownobject);
    cl->EndCmds();
    return true;
}
