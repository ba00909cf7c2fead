#ifndef N_GFXPACKAGE_H
#define N_GFXPACKAGE_H
// Registers the graphics server "ngfxserver2". The scene, resource and mesh
// packages follow it: nscenepackage, nresourcepackage, nmeshpackage.
void ngfxpackage();

#endif
