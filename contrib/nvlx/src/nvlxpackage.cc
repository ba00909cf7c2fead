#include "nvlxpackage.h"
#include "stdshapeloader/estdshapeloader.h"
#include "kernel/nkernelserver.h"

// One line per class of the package.
void nvlx()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("estdshapeloader", estdshapeloader_init, n_new_object<eStdShapeLoader>);
}
