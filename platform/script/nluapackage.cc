/*
 * Makes the Lua server class known to the kernel, under "nroot" and with no commands of its own,
 * together with its factory function.
 */
#include "script/nluapackage.h"
#include "script/nluaserver.h"
#include "kernel/nkernelserver.h"

static bool nluaserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nLuaServer");
    cl->SetInstanceSize(sizeof(nLuaServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void nluapackage()
{
    nKernelServer::Instance()->AddModule("nluaserver", nluaserver_init, n_new_object<nLuaServer>);
}
