/*
 * Gives the kernel server the class's name, its init function and its object factory.
 */
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nkernelserver.h"

bool ngfxserver2_init(nClass* cl, nKernelServer* ks);

void ngfxpackage()
{
    nKernelServer::Instance()->AddModule("ngfxserver2", ngfxserver2_init, n_new_object<nGfxServer2>);
}
