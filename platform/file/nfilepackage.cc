/*
 * Makes both file server classes known to the kernel by name; nFileServer2::Instance creates its
 * object by the name given here.
 */
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "file/nnpkfileserver.h"
#include "kernel/nkernelserver.h"

void nfilepackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nfileserver2", nfileserver2_init, n_new_object<nFileServer2>);
    ks->AddModule("nnpkfileserver", nnpkfileserver_init, n_new_object<nNpkFileServer>);
}
