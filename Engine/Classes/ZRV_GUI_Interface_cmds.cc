// Registration of ZRV_GUI_Interface.
#include "ZRV_GUI_Interface.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

bool zrvguiinterface_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Interface");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Interface));
    ks->AddClass("nroot", cl);
    initEmptyCommands(cl);
    return true;
}
