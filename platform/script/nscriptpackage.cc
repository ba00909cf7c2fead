/*
 * Hands the kernel server two script server modules, each with an init function that describes the
 * class and a factory that makes instances.
 */
#include "script/nscriptpackage.h"
#include "script/npersistserver.h"
#include "script/ntclserver.h"
#include "kernel/nkernelserver.h"

static bool npersistserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nPersistServer");
    cl->SetInstanceSize(sizeof(nPersistServer));
    ks->AddClass("nroot", cl);
    // The empty command block declares no script commands of the class's own.
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

static bool ntclserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nTclServer");
    cl->SetInstanceSize(sizeof(nTclServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void nscriptpackage()
{
    // The kernel server must exist before this runs, since both modules go straight into it.
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("npersistserver", npersistserver_init, n_new_object<nPersistServer>);
    ks->AddModule("ntclserver", ntclserver_init, n_new_object<nTclServer>);
}
