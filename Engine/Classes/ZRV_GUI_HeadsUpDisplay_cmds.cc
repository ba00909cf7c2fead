// Registration of ZRV_GUI_HeadsUpDisplay.
#include "ZRV_GUI_HeadsUpDisplay.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"

// The parent name given to AddClass repeats the C++ base, nGuiWindow; the two have to change
// together.
bool zrvguiheadsupdisplay_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_HeadsUpDisplay");
    cl->SetInstanceSize(sizeof(ZRV_GUI_HeadsUpDisplay));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}
