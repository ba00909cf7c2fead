/*
 * Exposes the shadow switch to scripts as one setter and one getter, both working on the object
 * pointer the command is called with.
 */
#include "misc/nshadowserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static nShadowServer* self(void* slf) { return static_cast<nShadowServer*>(slf); }

static void n_setenableshadows(void* slf, nCmd* cmd) { self(slf)->SetEnableShadows(cmd->In()->GetB()); }
static void n_getenableshadows(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->GetEnableShadows()); }

bool nshadowserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nShadowServer");
    cl->SetInstanceSize(sizeof(nShadowServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The trailing b is the bool read with GetB; in the getter it leads, as the result.
    cl->AddCmd("v_setenableshadows_b", MAKE_FOURCC('S', 'S', 'E', 'N'), n_setenableshadows);
    cl->AddCmd("b_getenableshadows_v", MAKE_FOURCC('S', 'G', 'E', 'N'), n_getenableshadows);
    cl->EndCmds();
    return true;
}
