/*
 * Exposes nRoot's methods as script commands. Each handler casts the object pointer back, reads
 * its inputs from the command, calls one method and stores the result as output. nroot_init ties
 * each handler to a signature and a four-character code, the key by which nRoot::Dispatch finds
 * it.
 */
#include "kernel/nrootcmds.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// Valid only for a pointer that was an nRoot* when it became void*, as the one Dispatch passes is.
static nRoot* self(void* slf) { return static_cast<nRoot*>(slf); }

static void n_getname(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetName()); }
static void n_setname(void* slf, nCmd* cmd) { self(slf)->SetName(cmd->In()->GetS()); }
static void n_getfullname(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetFullName().Get()); }
static void n_getparent(void* slf, nCmd* cmd) { cmd->Out()->SetO(self(slf)->GetParent()); }
static void n_gethead(void* slf, nCmd* cmd) { cmd->Out()->SetO(self(slf)->GetHead()); }
static void n_getsucc(void* slf, nCmd* cmd) { cmd->Out()->SetO(self(slf)->GetSucc()); }
// Through Dispatch the class can't be null, since the handler was found in it.
static void n_getclass(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->GetClass()->GetName()); }
static void n_isa(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->IsA(cmd->In()->GetS())); }
static void n_saveas(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->SaveAs(cmd->In()->GetS())); }

bool nroot_init(nClass* cl, nKernelServer*)
{
    cl->SetProperName("nRoot");
    cl->SetInstanceSize(sizeof(nRoot));
    cl->BeginCmds();
    // Letters before the name are outputs and those after it inputs, with v for none:
    // "v_setname_s" takes a string and returns nothing. They must match what the handler reads and
    // writes. Codes must differ within the class.
    cl->AddCmd("s_getname_v", MAKE_FOURCC('G', 'N', 'A', 'M'), n_getname);
    cl->AddCmd("v_setname_s", MAKE_FOURCC('S', 'N', 'A', 'M'), n_setname);
    cl->AddCmd("s_getfullname_v", MAKE_FOURCC('G', 'F', 'N', 'M'), n_getfullname);
    cl->AddCmd("o_getparent_v", MAKE_FOURCC('G', 'P', 'R', 'T'), n_getparent);
    cl->AddCmd("o_gethead_v", MAKE_FOURCC('G', 'H', 'E', 'D'), n_gethead);
    cl->AddCmd("o_getsucc_v", MAKE_FOURCC('G', 'S', 'U', 'C'), n_getsucc);
    cl->AddCmd("s_getclass_v", MAKE_FOURCC('G', 'C', 'L', 'S'), n_getclass);
    cl->AddCmd("b_isa_s", MAKE_FOURCC('I', 'S', 'A', '_'), n_isa);
    cl->AddCmd("b_saveas_s", MAKE_FOURCC('S', 'V', 'A', 'S'), n_saveas);
    cl->EndCmds();
    return true;
}
