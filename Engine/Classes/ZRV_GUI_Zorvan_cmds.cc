// Registration and script commands of ZRV_GUI_Zorvan.
#include "ZRV_GUI_Zorvan.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The cast is unchecked, so slf has to be a ZRV_GUI_Zorvan. That holds because the handlers below
// are registered on this class alone.
static ZRV_GUI_Zorvan* gui(void* slf)
{
    return static_cast<ZRV_GUI_Zorvan*>(slf);
}

static void n_sethero(void* slf, nCmd* cmd) { gui(slf)->setHeroName(cmd->In()->GetS()); }
static void n_setcamera(void* slf, nCmd* cmd) { gui(slf)->setCameraName(cmd->In()->GetS()); }
static void n_setactorsfile(void* slf, nCmd* cmd) { gui(slf)->setActorsFile(cmd->In()->GetS()); }
static void n_setitemsfile(void* slf, nCmd* cmd) { gui(slf)->setItemsFile(cmd->In()->GetS()); }
static void n_showhud(void* slf, nCmd*) { gui(slf)->showHUD(); }
static void n_hidehud(void* slf, nCmd*) { gui(slf)->hideHUD(); }
static void n_showstartmenu(void* slf, nCmd*) { gui(slf)->showStartMenu(); }
static void n_hidestartmenu(void* slf, nCmd*) { gui(slf)->hideStartMenu(); }
static void n_hidebriefing(void* slf, nCmd*) { gui(slf)->hideBriefing(); }
static void n_setbriefingpassed(void* slf, nCmd* cmd) { gui(slf)->setBriefingPassed(cmd->In()->GetB()); }

// Arguments leave the command one at a time, so the reads have to follow the order of the
// signature ssffffffff: two strings, then eight floats.
static void n_showbriefing(void* slf, nCmd* cmd)
{
    // Each string is read in its own statement because C++ leaves the evaluation order of call
    // arguments open; two GetS calls inside the showBriefing call could swap dialog and
    // background.
    ZRV_DT_String dialog = cmd->In()->GetS();
    ZRV_DT_String background = cmd->In()->GetS();
    float area[8];
    for (float& value : area)
        value = cmd->In()->GetF();
    gui(slf)->showBriefing(dialog, background, area);
}

// Each signature has to agree with its handler: the letters after the last underscore are the
// inputs taken from cmd->In(), such as s for GetS and b for GetB, and the leading v means no
// result.
bool zrvguizorvan_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Zorvan");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Zorvan));
    ks->AddClass("zrvguiinterface", cl);
    // The AddCmd calls have to stand between BeginCmds and EndCmds, each with a four-character
    // code of its own.
    cl->BeginCmds();
    cl->AddCmd("v_sethero_s", MAKE_FOURCC('S', 'H', 'R', 'O'), n_sethero);
    cl->AddCmd("v_setcamera_s", MAKE_FOURCC('S', 'C', 'A', 'M'), n_setcamera);
    cl->AddCmd("v_setactorsfile_s", MAKE_FOURCC('S', 'A', 'F', '_'), n_setactorsfile);
    cl->AddCmd("v_setitemsfile_s", MAKE_FOURCC('S', 'I', 'F', '_'), n_setitemsfile);
    cl->AddCmd("v_showhud_v", MAKE_FOURCC('S', 'H', 'U', 'D'), n_showhud);
    cl->AddCmd("v_hidehud_v", MAKE_FOURCC('H', 'H', 'U', 'D'), n_hidehud);
    cl->AddCmd("v_showstartmenu_v", MAKE_FOURCC('S', 'S', 'M', '_'), n_showstartmenu);
    cl->AddCmd("v_hidestartmenu_v", MAKE_FOURCC('H', 'S', 'M', '_'), n_hidestartmenu);
    cl->AddCmd("v_showbriefing_ssffffffff", MAKE_FOURCC('S', 'B', 'R', 'F'), n_showbriefing);
    cl->AddCmd("v_hidebriefing_v", MAKE_FOURCC('H', 'B', 'R', 'F'), n_hidebriefing);
    cl->AddCmd("v_setbriefingpassed_b", MAKE_FOURCC('S', 'B', 'R', 'P'), n_setbriefingpassed);
    cl->EndCmds();
    return true;
}
