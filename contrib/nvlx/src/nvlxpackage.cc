/*
 * Makes the package's classes known to the kernel server and installs the backend for skin
 * shadows. Each AddModule call ties a class name to the function that describes the class and to
 * the one that creates its objects. The kernel server must exist before nvlx is called.
 */
#include "nvlxpackage.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtimeline.h"
#include "animmixer/nattachmentnode2.h"
#include "animmixer/nmemoryanimtimeline.h"
#include "animmixer/nposeanimtimeline.h"
#include "animmixer/nshadowskinshapenode2.h"
#include "animmixer/nskinshadowvolume.h"
#include "animmixer/nskinshapenode2.h"
#include "stdshapeloader/estdshapeloader.h"
#include "kernel/nkernelserver.h"

// One line per class of the package.
void nvlx()
{
    nKernelServer* ks = nKernelServer::Instance();
    // Name, init function and template type must belong to the same class, since nothing here
    // checks that they agree.
    ks->AddModule("nanimmixer", nanimmixer_init, n_new_object<nAnimMixer>);
    ks->AddModule("nanimtimeline", nanimtimeline_init, n_new_object<nAnimTimeline>);
    ks->AddModule("nanimeditor", nanimeditor_init, n_new_object<nAnimEditor>);
    ks->AddModule("estdshapeloader", estdshapeloader_init, n_new_object<eStdShapeLoader>);
    ks->AddModule("nmemoryanimtimeline", nmemoryanimtimeline_init, n_new_object<nMemoryAnimTimeline>);
    ks->AddModule("nposeanimtimeline", nposeanimtimeline_init, n_new_object<nPoseAnimTimeline>);
    ks->AddModule("nshadowskinshapenode2", nshadowskinshapenode2_init, n_new_object<nShadowSkinShapeNode2>);
    ks->AddModule("nattachmentnode2", nattachmentnode2_init, n_new_object<nAttachmentNode2>);
    ks->AddModule("nskinshapenode2", nskinshapenode2_init, n_new_object<nSkinShapeNode2>);
    // Static because SetBackend receives its address: the object has to outlive this function.
    static nSkinShadowVolume shadowVolumes;
    nSkinShadowCaster::SetBackend(&shadowVolumes);
}
