#include "anim/nanimpackage.h"
#include "anim/nanimationserver.h"
#include "kernel/nkernelserver.h"

bool nanimationserver_init(nClass* cl, nKernelServer* ks);

void nanimpackage()
{
    nKernelServer::Instance()->AddModule("nanimationserver", nanimationserver_init, n_new_object<nAnimationServer>);
}
