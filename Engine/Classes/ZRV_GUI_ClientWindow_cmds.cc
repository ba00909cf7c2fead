// Registration and script commands of ZRV_GUI_ClientWindow.
#include "ZRV_GUI_ClientWindow.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// The handlers receive the object as an untyped pointer, so they must be registered for this class
// or one derived from it.
static ZRV_GUI_ClientWindow* window(void* slf) { return static_cast<ZRV_GUI_ClientWindow*>(slf); }
static void n_settitle(void* slf, nCmd* cmd) { window(slf)->setTitle(ZRV_DT_String(cmd->In()->GetS())); }
static void n_setclientarea(void* slf, nCmd* cmd) { window(slf)->setClientArea(cmd->In()->GetB()); }

bool zrvguiclientwindow_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_ClientWindow");
    cl->SetInstanceSize(sizeof(ZRV_GUI_ClientWindow));
    ks->AddClass("nguiwindow", cl);
    cl->BeginCmds();
    // The ending names the argument: "_s" is one string and "_b" one boolean, matching GetS and
    // GetB in the handlers.
    cl->AddCmd("v_settitle_s", MAKE_FOURCC('S', 'T', 'I', 'T'), n_settitle);
    cl->AddCmd("v_setclientarea_b", MAKE_FOURCC('S', 'C', 'L', 'A'), n_setclientarea);
    cl->EndCmds();
    return true;
}
