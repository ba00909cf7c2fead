/*
 * Registers the two input classes with the kernel server, each by a module name, an init function
 * and a function that makes the object.
 */
#include "input/ninputpackage.h"
#include "input/ndi8server.h"
#include "kernel/nkernelserver.h"

// Defined in ninputserver_cmds.cc; the signature here must match it or linking fails.
bool ninputserver_init(nClass* cl, nKernelServer* ks);

static bool ndi8server_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nDI8Server");
    cl->SetInstanceSize(sizeof(nDI8Server));
    // Names the base class, as nDI8Server derives from nInputServer.
    ks->AddClass("ninputserver", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void ninputpackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("ninputserver", ninputserver_init, n_new_object<nInputServer>);
    ks->AddModule("ndi8server", ndi8server_init, n_new_object<nDI8Server>);
}
