// Registration of ZRV_GUI_Interface.
#include "ZRV_GUI_Interface.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "gameClassPackage.h"

// The kernel hands over the target as an untyped pointer; the single string argument is taken from
// the command's input.
static void n_setstartlevel(void* slf, nCmd* cmd)
{
    static_cast<ZRV_GUI_Interface*>(slf)->setStartLevel(ZRV_DT_String(cmd->In()->GetS()));
}

bool zrvguiinterface_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Interface");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Interface));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // In the prototype "v" means no result and the final "s" one string, matching the single GetS
    // in the handler.
    cl->AddCmd("v_setstartlevel_s", MAKE_FOURCC('S', 'S', 'L', '_'), n_setstartlevel);
    cl->EndCmds();
    return true;
}
