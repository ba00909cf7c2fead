/*
 * Hands the kernel an init function and a factory for the sector class, which is placed under
 * "nroot" with an empty command block.
 */
#include "spatial/nspatialpackage.h"
#include "spatial/nspatialsector.h"
#include "kernel/nkernelserver.h"

static bool nspatialsector_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nSpatialSector");
    cl->SetInstanceSize(sizeof(nSpatialSector));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

void nspatialpackage()
{
    nKernelServer::Instance()->AddModule("nspatialsector", nspatialsector_init, n_new_object<nSpatialSector>);
}
