/*
 * Lets scripts set and read an nEnv's value through one command pair for each of int, float,
 * string and bool. nenv_init() registers the commands, and each handler moves one argument between
 * the call and the object. A setter also changes the stored type, while a getter of another type
 * stops the program, so a script must ask for the type last set.
 */
#include "kernel/nenv.h"
#include "kernel/nrootcmds.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

nString nEnv::GetAsText() const
{
    switch (value.GetType()) {
    case nArg::Int: return nString::Printf("%d", value.GetI());
    case nArg::Float: return nString::Printf("%f", double(value.GetF()));
    case nArg::String: return nString(value.GetS());
    case nArg::Bool: return nString(value.GetB() ? "true" : "false");
    // Reached by a value that was never set, whose type is Void.
    default: return nString("<void>");
    }
}

static nEnv* env(void* slf) { return static_cast<nEnv*>(slf); }
// In() is typed by the prototype letter, so the getter used here must match the letter given in
// nenv_init().
static void n_seti(void* slf, nCmd* cmd) { env(slf)->SetI(cmd->In()->GetI()); }
static void n_setf(void* slf, nCmd* cmd) { env(slf)->SetF(cmd->In()->GetF()); }
static void n_sets(void* slf, nCmd* cmd) { env(slf)->SetS(cmd->In()->GetS()); }
static void n_setb(void* slf, nCmd* cmd) { env(slf)->SetB(cmd->In()->GetB()); }
static void n_geti(void* slf, nCmd* cmd) { cmd->Out()->SetI(env(slf)->GetI()); }
static void n_getf(void* slf, nCmd* cmd) { cmd->Out()->SetF(env(slf)->GetF()); }
static void n_gets(void* slf, nCmd* cmd) { cmd->Out()->SetS(env(slf)->GetS()); }
static void n_getb(void* slf, nCmd* cmd) { cmd->Out()->SetB(env(slf)->GetB()); }

bool nenv_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nEnv");
    cl->SetInstanceSize(sizeof(nEnv));
    // "nroot" must be registered by now, or AddClass() stops the program.
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_seti_i", MAKE_FOURCC('S', 'E', 'T', 'I'), n_seti);
    cl->AddCmd("v_setf_f", MAKE_FOURCC('S', 'E', 'T', 'F'), n_setf);
    cl->AddCmd("v_sets_s", MAKE_FOURCC('S', 'E', 'T', 'S'), n_sets);
    cl->AddCmd("v_setb_b", MAKE_FOURCC('S', 'E', 'T', 'B'), n_setb);
    cl->AddCmd("i_geti_v", MAKE_FOURCC('G', 'E', 'T', 'I'), n_geti);
    cl->AddCmd("f_getf_v", MAKE_FOURCC('G', 'E', 'T', 'F'), n_getf);
    cl->AddCmd("s_gets_v", MAKE_FOURCC('G', 'E', 'T', 'S'), n_gets);
    cl->AddCmd("b_getb_v", MAKE_FOURCC('G', 'E', 'T', 'B'), n_getb);
    cl->EndCmds();
    return true;
}
