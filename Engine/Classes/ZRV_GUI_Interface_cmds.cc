// Registration and script commands of ZRV_GUI_Interface.
#include "ZRV_GUI_Interface.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_GUI_Interface* gui(void* slf)
{
    return static_cast<ZRV_GUI_Interface*>(slf);
}

static void n_show(void* slf, nCmd*) { gui(slf)->activate(); }
static void n_hide(void* slf, nCmd*) { gui(slf)->deactivate(); }
static void n_isshown(void* slf, nCmd* cmd) { cmd->Out()->SetB(gui(slf)->isShown()); }
static void n_setstartlevel(void* slf, nCmd* cmd) { gui(slf)->setStartLevel(cmd->In()->GetS()); }

bool zrvguiinterface_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Interface");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Interface));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_show_v", MAKE_FOURCC('S', 'H', 'O', 'W'), n_show);
    cl->AddCmd("v_hide_v", MAKE_FOURCC('H', 'I', 'D', 'E'), n_hide);
    cl->AddCmd("b_isshown_v", MAKE_FOURCC('I', 'S', 'S', 'H'), n_isshown);
    cl->AddCmd("v_setstartlevel_s", MAKE_FOURCC('S', 'S', 'L', '_'), n_setstartlevel);
    cl->EndCmds();
    return true;
}
