/*
 * Gives the kernel server a module name, an init function and an object factory for each IK class.
 */
#include "nikpackage.h"
#include "ik/nikserver.h"
#include "ik/nikskeleton.h"
#include "kernel/nkernelserver.h"

void nik()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nikskeleton", nikskeleton_init, n_new_object<nIKSkeleton>);
    ks->AddModule("nikserver", nikserver_init, n_new_object<nIKServer>);
}
