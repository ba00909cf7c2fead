#ifndef N_SCENEPACKAGE_H
#define N_SCENEPACKAGE_H
// Registers the scene server and the scene nodes: nsceneserver,
// nscenenode, ntransformnode, nabstractshadernode, nshapenode, nlightnode,
// nparticleshapenode.
void nscenepackage();

#endif
