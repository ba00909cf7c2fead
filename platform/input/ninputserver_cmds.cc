/*
 * Makes the input server's mapping and state calls available as kernel commands. Each wrapper
 * casts the untyped object back, reads its arguments from the command's In and puts results in its
 * Out; ninputserver_init ties the wrappers to their signatures and ids.
 */
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static nInputServer* self(void* slf) { return static_cast<nInputServer*>(slf); }

static void n_beginmap(void* slf, nCmd*) { self(slf)->BeginMap(); }
static void n_endmap(void* slf, nCmd*) { self(slf)->EndMap(); }
static void n_getbutton(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->GetButton(cmd->In()->GetS())); }
static void n_getslider(void* slf, nCmd* cmd) { cmd->Out()->SetF(self(slf)->GetSlider(cmd->In()->GetS())); }

static void n_map(void* slf, nCmd* cmd)
{
    // Read in separate statements because C++ does not fix the order in which call arguments are
    // evaluated, and the binding must be taken before the state.
    const char* binding = cmd->In()->GetS();
    const char* state = cmd->In()->GetS();
    cmd->Out()->SetB(self(slf)->Map(binding, state));
}

static void n_getmousepos(void* slf, nCmd* cmd)
{
    const vector2& pos = self(slf)->GetMousePos();
    // Two results, x before y, as the "ff" of the signature announces.
    cmd->Out()->SetF(pos.x);
    cmd->Out()->SetF(pos.y);
}

bool ninputserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nInputServer");
    cl->SetInstanceSize(sizeof(nInputServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // Letters before the name are results and those after it arguments: "b_map_ss" takes two
    // strings and returns a bool. A signature must agree with what its wrapper reads and sets.
    cl->AddCmd("v_beginmap_v", MAKE_FOURCC('I', 'B', 'M', 'P'), n_beginmap);
    cl->AddCmd("b_map_ss", MAKE_FOURCC('I', 'M', 'A', 'P'), n_map);
    cl->AddCmd("v_endmap_v", MAKE_FOURCC('I', 'E', 'M', 'P'), n_endmap);
    cl->AddCmd("b_getbutton_s", MAKE_FOURCC('I', 'G', 'B', 'T'), n_getbutton);
    cl->AddCmd("f_getslider_s", MAKE_FOURCC('I', 'G', 'S', 'L'), n_getslider);
    cl->AddCmd("ff_getmousepos_v", MAKE_FOURCC('I', 'G', 'M', 'P'), n_getmousepos);
    cl->EndCmds();
    return true;
}
