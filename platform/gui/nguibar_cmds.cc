/*
 * Makes the bar scriptable: each handler casts the untyped object back to nGuiBar, moves one
 * argument or result through the command and leaves range checks to the bar's setters.
 */
#include "gui/nguibar.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static nGuiBar* self(void* slf) { return static_cast<nGuiBar*>(slf); }

static void n_setfillmode(void* slf, nCmd* cmd) { self(slf)->SetFillMode(cmd->In()->GetI()); }
static void n_setfillstate(void* slf, nCmd* cmd) { self(slf)->SetFillState(cmd->In()->GetF()); }
static void n_getfillstate(void* slf, nCmd* cmd) { cmd->Out()->SetF(self(slf)->GetFillState()); }

bool nguibar_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiBar");
    cl->SetInstanceSize(sizeof(nGuiBar));
    ks->AddClass("nguilabel", cl);
    cl->BeginCmds();
    // The letter before the name is the result and the one after it the argument, so both must
    // match what the handler reads or writes.
    cl->AddCmd("v_setfillmode_i", MAKE_FOURCC('S', 'F', 'M', 'D'), n_setfillmode);
    cl->AddCmd("v_setfillstate_f", MAKE_FOURCC('S', 'F', 'S', 'T'), n_setfillstate);
    cl->AddCmd("f_getfillstate_v", MAKE_FOURCC('G', 'F', 'S', 'T'), n_getfillstate);
    cl->EndCmds();
    return true;
}
