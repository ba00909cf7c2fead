// Registration and script command of ZRV_GUI_Statistics.
#include "ZRV_GUI_Statistics.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static void n_addinfobox(void* slf, nCmd* cmd)
{
    // Each argument is read in a statement of its own: C++ does not fix the order in which call
    // arguments are evaluated, but these must come in signature order.
    float x0 = cmd->In()->GetF();
    float y0 = cmd->In()->GetF();
    float x1 = cmd->In()->GetF();
    float y1 = cmd->In()->GetF();
    ZRV_DT_String text_id(cmd->In()->GetS());
    static_cast<ZRV_GUI_Statistics*>(slf)->addInfoBox(nRectangle(x0, y0, x1, y1), text_id);
}

bool zrvguistatistics_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Statistics");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Statistics));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    // The "ffffs" must match the reads in n_addinfobox: four floats, then a string.
    cl->AddCmd("v_addinfobox_ffffs", MAKE_FOURCC('A', 'D', 'I', 'B'), n_addinfobox);
    cl->EndCmds();
    return true;
}
