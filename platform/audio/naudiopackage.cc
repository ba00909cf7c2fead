/*
 * Registers the server's class with the kernel as a subclass of "nroot", giving it an instance
 * size and an empty command list.
 */
#include "audio/naudiopackage.h"
#include "audio/naudioserver3.h"
#include "kernel/nkernelserver.h"

static bool naudioserver3_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nAudioServer3");
    cl->SetInstanceSize(sizeof(nAudioServer3));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void naudiopackage()
{
    nKernelServer::Instance()->AddModule("naudioserver3", naudioserver3_init, n_new_object<nAudioServer3>);
}
