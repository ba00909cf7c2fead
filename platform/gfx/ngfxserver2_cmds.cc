/*
 * Makes the graphics server callable through kernel commands. Each handler gets the object as an
 * untyped pointer, reads its arguments from In() in order, calls the server and puts any results
 * into Out(). ngfxserver2_init ties each handler to a signature string, and the number, order and
 * types of a handler's reads and writes have to match that string.
 */
#include "gfx/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

namespace {

nGfxServer2* gfx(void* slf) { return static_cast<nGfxServer2*>(slf); }

void n_setdisplaysize(void* slf, nCmd* cmd)
{
    // Works on a copy of the current mode, so title, position and the other settings survive. An
    // open window keeps its size until OpenDisplay runs again.
    nDisplayMode2 mode = gfx(slf)->GetDisplayMode();
    mode.SetWidth(uint16_t(cmd->In()->GetI()));
    mode.SetHeight(uint16_t(cmd->In()->GetI()));
    gfx(slf)->SetDisplayMode(mode);
}

void n_getdisplaysize(void* slf, nCmd* cmd)
{
    // Width goes out before height. While a display is open these are the sizes of the drawing
    // area, which may differ from what n_setdisplaysize stored.
    cmd->Out()->SetI(gfx(slf)->GetDisplayWidth());
    cmd->Out()->SetI(gfx(slf)->GetDisplayHeight());
}

void n_setwindowtitle(void* slf, nCmd* cmd) { gfx(slf)->SetWindowTitle(cmd->In()->GetS()); }
void n_opendisplay(void* slf, nCmd* cmd) { cmd->Out()->SetB(gfx(slf)->OpenDisplay()); }
void n_closedisplay(void* slf, nCmd*) { gfx(slf)->CloseDisplay(); }
void n_getfeatureset(void* slf, nCmd* cmd) { cmd->Out()->SetI(gfx(slf)->GetFeatureSet()); }
void n_getbackend(void* slf, nCmd* cmd) { cmd->Out()->SetS(gfx(slf)->GetBackendName()); }
void n_getframecount(void* slf, nCmd* cmd) { cmd->Out()->SetI(gfx(slf)->GetFrameCount()); }
void n_savescreenshot(void* slf, nCmd* cmd) { cmd->Out()->SetB(gfx(slf)->SaveScreenshot(cmd->In()->GetS())); }

void n_setcursorvisibility(void* slf, nCmd* cmd)
{
    int v = cmd->In()->GetI();
    // Numbers outside 0 to 2 are ignored, so the cast below can't produce a value outside the
    // enum.
    if (v >= nGfxServer2::None && v <= nGfxServer2::Custom)
        gfx(slf)->SetCursorVisibility(nGfxServer2::CursorVisibility(v));
}

void n_getcursorvisibility(void* slf, nCmd* cmd) { cmd->Out()->SetI(gfx(slf)->GetCursorVisibility()); }

void n_setmousecursor(void* slf, nCmd* cmd)
{
    // Each argument gets its own statement because C++ doesn't fix the order in which the
    // arguments of one call are evaluated, and each read takes the next value.
    const char* texture = cmd->In()->GetS();
    int x = cmd->In()->GetI();
    int y = cmd->In()->GetI();
    gfx(slf)->SetMouseCursor(nMouseCursor(texture, x, y));
}

void n_addfont(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const char* file = cmd->In()->GetS();
    int height = cmd->In()->GetI();
    bool bold = cmd->In()->GetB();
    bool italic = cmd->In()->GetB();
    cmd->Out()->SetB(gfx(slf)->AddFont(name, file, height, bold, italic));
}

}

bool ngfxserver2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGfxServer2");
    cl->SetInstanceSize(sizeof(nGfxServer2));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // Result letters come first, then the name, then the argument letters, with v for none:
    // ii_getdisplaysize_v returns two integers and takes nothing.
    cl->AddCmd("v_setdisplaysize_ii", MAKE_FOURCC('G', 'S', 'D', 'S'), n_setdisplaysize);
    cl->AddCmd("ii_getdisplaysize_v", MAKE_FOURCC('G', 'G', 'D', 'S'), n_getdisplaysize);
    cl->AddCmd("v_setwindowtitle_s", MAKE_FOURCC('G', 'S', 'W', 'T'), n_setwindowtitle);
    cl->AddCmd("b_opendisplay_v", MAKE_FOURCC('G', 'O', 'P', 'D'), n_opendisplay);
    cl->AddCmd("v_closedisplay_v", MAKE_FOURCC('G', 'C', 'L', 'D'), n_closedisplay);
    cl->AddCmd("i_getfeatureset_v", MAKE_FOURCC('G', 'G', 'F', 'S'), n_getfeatureset);
    cl->AddCmd("s_getbackend_v", MAKE_FOURCC('G', 'G', 'B', 'E'), n_getbackend);
    cl->AddCmd("i_getframecount_v", MAKE_FOURCC('G', 'G', 'F', 'C'), n_getframecount);
    cl->AddCmd("b_savescreenshot_s", MAKE_FOURCC('G', 'S', 'S', 'S'), n_savescreenshot);
    cl->AddCmd("v_setcursorvisibility_i", MAKE_FOURCC('G', 'S', 'C', 'V'), n_setcursorvisibility);
    cl->AddCmd("i_getcursorvisibility_v", MAKE_FOURCC('G', 'G', 'C', 'V'), n_getcursorvisibility);
    cl->AddCmd("v_setmousecursor_sii", MAKE_FOURCC('G', 'S', 'M', 'C'), n_setmousecursor);
    cl->AddCmd("b_addfont_ssibb", MAKE_FOURCC('G', 'A', 'F', 'N'), n_addfont);
    cl->EndCmds();
    return true;
}
