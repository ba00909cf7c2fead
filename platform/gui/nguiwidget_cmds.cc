/*
 * Makes the basic widget operations callable as script commands: the rectangle, showing, enabling,
 * layout sizes and brush names. The handlers hold no state; they cast the object pointer, move
 * values between the command and the widget, and leave the effects to the widget's methods.
 */
#include "gui/nguiwidget.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static nGuiWidget* self(void* slf) { return static_cast<nGuiWidget*>(slf); }

// Reads two floats as a vector, x first. The separate statement fixes that order, which C++ leaves
// open for the arguments of one call.
static vector2 size(nCmd* cmd)
{
    float x = cmd->In()->GetF();
    return vector2(x, cmd->In()->GetF());
}

static void n_setrect(void* slf, nCmd* cmd)
{
    // The minimum corner must be read before the maximum one, so it gets its own statement too.
    // Arguments 0.1 0.2 0.5 0.6 give the corners (0.1, 0.2) and (0.5, 0.6).
    vector2 v0 = size(cmd);
    self(slf)->SetRect(nRectangle(v0, size(cmd)));
}

static void n_getrect(void* slf, nCmd* cmd)
{
    // Gives the rectangle relative to the parent, in the order setrect takes it, so the four
    // results can be passed back unchanged.
    const nRectangle& r = self(slf)->GetRect();
    cmd->Out()->SetF(r.v0.x);
    cmd->Out()->SetF(r.v0.y);
    cmd->Out()->SetF(r.v1.x);
    cmd->Out()->SetF(r.v1.y);
}

static void n_show(void* slf, nCmd*) { self(slf)->Show(); }
static void n_hide(void* slf, nCmd*) { self(slf)->Hide(); }
static void n_isshown(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->IsShown()); }
// Enable is virtual, so a subclass's override runs from scripts as well; Disable is not and just
// clears the flag.
static void n_enable(void* slf, nCmd*) { self(slf)->Enable(); }
static void n_disable(void* slf, nCmd*) { self(slf)->Disable(); }
static void n_isenabled(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->IsEnabled()); }
static void n_setminsize(void* slf, nCmd* cmd) { self(slf)->SetMinSize(size(cmd)); }
static void n_setmaxsize(void* slf, nCmd* cmd) { self(slf)->SetMaxSize(size(cmd)); }
static void n_setdefaultbrush(void* slf, nCmd* cmd) { self(slf)->SetDefaultBrush(cmd->In()->GetS()); }
static void n_setdisabledbrush(void* slf, nCmd* cmd) { self(slf)->SetDisabledBrush(cmd->In()->GetS()); }
static void n_sethighlightbrush(void* slf, nCmd* cmd) { self(slf)->SetHighlightBrush(cmd->In()->GetS()); }
static void n_setpressedbrush(void* slf, nCmd* cmd) { self(slf)->SetPressedBrush(cmd->In()->GetS()); }

bool nguiwidget_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiWidget");
    cl->SetInstanceSize(sizeof(nGuiWidget));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The signature's letters tell how many values a handler may take and give: ffff after the
    // name stands for the four floats n_setrect reads, ffff before it for the four that n_getrect
    // writes.
    cl->AddCmd("v_setrect_ffff", MAKE_FOURCC('S', 'R', 'C', 'T'), n_setrect);
    cl->AddCmd("ffff_getrect_v", MAKE_FOURCC('G', 'R', 'C', 'T'), n_getrect);
    cl->AddCmd("v_show_v", MAKE_FOURCC('S', 'H', 'O', 'W'), n_show);
    cl->AddCmd("v_hide_v", MAKE_FOURCC('H', 'I', 'D', 'E'), n_hide);
    cl->AddCmd("b_isshown_v", MAKE_FOURCC('I', 'S', 'S', 'H'), n_isshown);
    cl->AddCmd("v_enable_v", MAKE_FOURCC('E', 'N', 'B', 'L'), n_enable);
    cl->AddCmd("v_disable_v", MAKE_FOURCC('D', 'S', 'B', 'L'), n_disable);
    cl->AddCmd("b_isenabled_v", MAKE_FOURCC('I', 'S', 'E', 'N'), n_isenabled);
    cl->AddCmd("v_setminsize_ff", MAKE_FOURCC('S', 'M', 'N', 'S'), n_setminsize);
    cl->AddCmd("v_setmaxsize_ff", MAKE_FOURCC('S', 'M', 'X', 'S'), n_setmaxsize);
    cl->AddCmd("v_setdefaultbrush_s", MAKE_FOURCC('S', 'D', 'B', 'R'), n_setdefaultbrush);
    cl->AddCmd("v_setdisabledbrush_s", MAKE_FOURCC('S', 'D', 'S', 'B'), n_setdisabledbrush);
    cl->AddCmd("v_sethighlightbrush_s", MAKE_FOURCC('S', 'H', 'L', 'B'), n_sethighlightbrush);
    cl->AddCmd("v_setpressedbrush_s", MAKE_FOURCC('S', 'P', 'R', 'B'), n_setpressedbrush);
    cl->EndCmds();
    return true;
}
