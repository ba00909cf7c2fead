/*
 * Registers the scene classes with the kernel server, pairing each class name with its init
 * function and an object factory.
 */
#include "scene/nscenepackage.h"
#include "scene/nsceneserver.h"
#include "scene/nlightnode.h"
#include "scene/nparticleshapenode.h"
#include "kernel/nkernelserver.h"

// AddModule takes these as function pointers, so their signatures must stay alike.
bool nsceneserver_init(nClass* cl, nKernelServer* ks);
bool nscenenode_init(nClass* cl, nKernelServer* ks);
bool ntransformnode_init(nClass* cl, nKernelServer* ks);
bool nabstractshadernode_init(nClass* cl, nKernelServer* ks);
bool nshapenode_init(nClass* cl, nKernelServer* ks);
bool nlightnode_init(nClass* cl, nKernelServer* ks);
bool nparticleshapenode_init(nClass* cl, nKernelServer* ks);

void nscenepackage()
{
    // The kernel server must exist before this call, as its pointer is used at once.
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nsceneserver", nsceneserver_init, n_new_object<nSceneServer>);
    // nSceneNode tests for this same string with IsA when it walks its children.
    ks->AddModule("nscenenode", nscenenode_init, n_new_object<nSceneNode>);
    ks->AddModule("ntransformnode", ntransformnode_init, n_new_object<nTransformNode>);
    ks->AddModule("nabstractshadernode", nabstractshadernode_init, n_new_object<nAbstractShaderNode>);
    ks->AddModule("nshapenode", nshapenode_init, n_new_object<nShapeNode>);
    ks->AddModule("nlightnode", nlightnode_init, n_new_object<nLightNode>);
    ks->AddModule("nparticleshapenode", nparticleshapenode_init, n_new_object<nParticleShapeNode>);
}
