/*
 * Lets scripts fill a skin with brushes, text colours and the window font. Each function unpacks
 * its nCmd arguments in signature order and passes them to the skin.
 */
#include "gui/nguiskin.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static nGuiSkin* self(void* slf) { return static_cast<nGuiSkin*>(slf); }

static vector4 color(nCmd* cmd)
{
    // Red, green and blue are read in separate statements, since the evaluation order of call
    // arguments is unspecified; just the alpha read may stay inside the call.
    float r = cmd->In()->GetF();
    float g = cmd->In()->GetF();
    float b = cmd->In()->GetF();
    return vector4(r, g, b, cmd->In()->GetF());
}

static void n_addbrush(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const char* texture = cmd->In()->GetS();
    int x = cmd->In()->GetI();
    int y = cmd->In()->GetI();
    int w = cmd->In()->GetI();
    int h = cmd->In()->GetI();
    // The other six arguments are in locals by now, so color() finds the four floats next in line.
    self(slf)->AddBrush(name, texture, x, y, w, h, color(cmd));
}

static void n_settitletextcolor(void* slf, nCmd* cmd) { self(slf)->SetTitleTextColor(color(cmd)); }
static void n_settextcolor(void* slf, nCmd* cmd) { self(slf)->SetTextColor(color(cmd)); }
static void n_setwindowfont(void* slf, nCmd* cmd) { self(slf)->SetWindowFont(cmd->In()->GetS()); }

bool nguiskin_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiSkin");
    cl->SetInstanceSize(sizeof(nGuiSkin));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_addbrush_ssiiiiffff", MAKE_FOURCC('A', 'B', 'R', 'S'), n_addbrush);
    cl->AddCmd("v_settitletextcolor_ffff", MAKE_FOURCC('S', 'T', 'T', 'C'), n_settitletextcolor);
    cl->AddCmd("v_settextcolor_ffff", MAKE_FOURCC('S', 'T', 'X', 'C'), n_settextcolor);
    cl->AddCmd("v_setwindowfont_s", MAKE_FOURCC('S', 'W', 'F', 'N'), n_setwindowfont);
    cl->EndCmds();
    return true;
}
