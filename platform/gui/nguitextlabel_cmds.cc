/*
 * Makes the text label's settings callable as script commands. Each handler casts the untyped
 * object pointer back, takes its arguments from the command in the order of the command's
 * signature and passes them to the matching method; the init function ties names, codes and
 * handlers together.
 */
#include "gui/nguitextlabel.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

static nGuiTextLabel* self(void* slf) { return static_cast<nGuiTextLabel*>(slf); }

static void n_settext(void* slf, nCmd* cmd) { self(slf)->SetText(cmd->In()->GetS()); }
static void n_gettext(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetText()); }
static void n_setfont(void* slf, nCmd* cmd) { self(slf)->SetFont(cmd->In()->GetS()); }

static void n_setcolor(void* slf, nCmd* cmd)
{
    // Each In() call takes the next argument and C++ leaves the order of evaluating call arguments
    // open, so red, green and blue are read in statements of their own. Alpha can be read inside
    // the call, as it is the only read left.
    float r = cmd->In()->GetF();
    float g = cmd->In()->GetF();
    float b = cmd->In()->GetF();
    self(slf)->SetColor(vector4(r, g, b, cmd->In()->GetF()));
}

static void n_setalignment(void* slf, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // Filled in only when the name is known. Another word leaves the label's alignment as it was
    // and is reported in the log.
    nGuiTextLabel::Alignment a;
    if (nGuiTextLabel::AlignmentFromName(name, a))
        self(slf)->SetAlignment(a);
    else
        n_printf("nGuiTextLabel: unknown alignment '%s' (left, center or right)\n", name);
}

static void n_setclipping(void* slf, nCmd* cmd) { self(slf)->SetClipping(cmd->In()->GetB()); }
static void n_setwordbreak(void* slf, nCmd* cmd) { self(slf)->SetWordBreak(cmd->In()->GetB()); }
static void n_setvcenter(void* slf, nCmd* cmd) { self(slf)->SetVCenter(cmd->In()->GetB()); }

static void n_setborder(void* slf, nCmd* cmd)
{
    // Read before the call so that x gets the first argument and y the second.
    float x = cmd->In()->GetF();
    self(slf)->SetBorder(vector2(x, cmd->In()->GetF()));
}

bool nguitextlabel_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiTextLabel");
    cl->SetInstanceSize(sizeof(nGuiTextLabel));
    ks->AddClass("nguilabel", cl);
    cl->BeginCmds();
    // The letters before the name are the results and those after it the arguments, v for none; a
    // handler must read and write just these.
    cl->AddCmd("v_settext_s", MAKE_FOURCC('S', 'T', 'X', 'T'), n_settext);
    cl->AddCmd("s_gettext_v", MAKE_FOURCC('G', 'T', 'X', 'T'), n_gettext);
    cl->AddCmd("v_setfont_s", MAKE_FOURCC('S', 'F', 'N', 'T'), n_setfont);
    cl->AddCmd("v_setcolor_ffff", MAKE_FOURCC('S', 'C', 'O', 'L'), n_setcolor);
    cl->AddCmd("v_setalignment_s", MAKE_FOURCC('S', 'A', 'L', 'N'), n_setalignment);
    cl->AddCmd("v_setclipping_b", MAKE_FOURCC('S', 'C', 'L', 'P'), n_setclipping);
    cl->AddCmd("v_setwordbreak_b", MAKE_FOURCC('S', 'W', 'B', 'R'), n_setwordbreak);
    cl->AddCmd("v_setvcenter_b", MAKE_FOURCC('S', 'V', 'C', 'T'), n_setvcenter);
    cl->AddCmd("v_setborder_ff", MAKE_FOURCC('S', 'B', 'R', 'D'), n_setborder);
    cl->EndCmds();
    return true;
}
