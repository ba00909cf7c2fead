/*
 * Ties the locale server's class setup, a child of "nroot" with an empty command list, to its
 * object factory in one module entry.
 */
#include "locale/nlocalepackage.h"
#include "locale/nlocaleserver.h"
#include "kernel/nkernelserver.h"

static bool nlocaleserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nLocaleServer");
    cl->SetInstanceSize(sizeof(nLocaleServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void nlocalepackage()
{
    nKernelServer::Instance()->AddModule("nlocaleserver", nlocaleserver_init, n_new_object<nLocaleServer>);
}
