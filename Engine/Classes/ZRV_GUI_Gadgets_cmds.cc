// Registration of ZRV_GUI_Gadgets.
#include "ZRV_GUI_Gadgets.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

bool zrvguigadgets_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Gadgets");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Gadgets));
    // Registered under "nguiwidget", the class it derives from; it brings no script commands of
    // its own.
    ks->AddClass("nguiwidget", cl);
    initEmptyCommands(cl);
    return true;
}
