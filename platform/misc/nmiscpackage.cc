/*
 * Registers four server classes with the kernel, each as a module name, an init function
 * describing the class and a function creating its objects. The console and shadow servers bring
 * init functions with their script commands; the video and particle servers share the template
 * here.
 */
#include "misc/nmiscpackage.h"
#include "misc/nconserver.h"
#include "misc/nparticleserver.h"
#include "misc/nshadowserver.h"
#include "misc/nvideoserver.h"
#include "kernel/nkernelserver.h"

// These are defined in other source files, so they have to stay outside the unnamed namespace to
// link.
bool nconserver_init(nClass* cl, nKernelServer* ks);
bool nshadowserver_init(nClass* cl, nKernelServer* ks);

namespace {

// The servers without script commands of their own.
template <class T> bool plain_init(nClass* cl, nKernelServer* ks, const char* properName)
{
    cl->SetProperName(properName);
    cl->SetInstanceSize(sizeof(T));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

bool nvideoserver_init(nClass* cl, nKernelServer* ks)
{
    return plain_init<nVideoServer>(cl, ks, "nVideoServer");
}

bool nparticleserver_init(nClass* cl, nKernelServer* ks)
{
    return plain_init<nParticleServer>(cl, ks, "nParticleServer");
}

}  // namespace

void nmiscpackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nconserver", nconserver_init, n_new_object<nConServer>);
    ks->AddModule("nvideoserver", nvideoserver_init, n_new_object<nVideoServer>);
    ks->AddModule("nparticleserver", nparticleserver_init, n_new_object<nParticleServer>);
    ks->AddModule("nshadowserver", nshadowserver_init, n_new_object<nShadowServer>);
}
