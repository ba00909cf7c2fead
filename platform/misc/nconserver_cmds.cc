/*
 * Puts the console's methods within reach of scripts: the handlers cast the untyped object pointer
 * back to nConServer, read arguments from the command's In side and write results to its Out side.
 */
#include "misc/nconserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static nConServer* self(void* slf) { return static_cast<nConServer*>(slf); }

static void n_open(void* slf, nCmd*) { self(slf)->Open(); }
static void n_close(void* slf, nCmd*) { self(slf)->Close(); }
static void n_toggle(void* slf, nCmd*) { self(slf)->Toggle(); }
static void n_isopen(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->IsOpen()); }
static void n_watch(void* slf, nCmd* cmd) { self(slf)->Watch(cmd->In()->GetS()); }
static void n_unwatch(void* slf, nCmd*) { self(slf)->Unwatch(); }

bool nconserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nConServer");
    cl->SetInstanceSize(sizeof(nConServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letters around the name give result and arguments: b_isopen_v returns a bool and takes
    // nothing, v_watch_s takes a string. They must agree with the Get and Set calls in the
    // handler.
    cl->AddCmd("v_open_v", MAKE_FOURCC('C', 'O', 'P', 'N'), n_open);
    cl->AddCmd("v_close_v", MAKE_FOURCC('C', 'C', 'L', 'S'), n_close);
    cl->AddCmd("v_toggle_v", MAKE_FOURCC('C', 'T', 'G', 'L'), n_toggle);
    cl->AddCmd("b_isopen_v", MAKE_FOURCC('C', 'I', 'S', 'O'), n_isopen);
    cl->AddCmd("v_watch_s", MAKE_FOURCC('C', 'W', 'A', 'T'), n_watch);
    cl->AddCmd("v_unwatch_v", MAKE_FOURCC('C', 'U', 'W', 'T'), n_unwatch);
    cl->EndCmds();
    return true;
}
