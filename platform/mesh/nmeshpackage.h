#ifndef N_MESHPACKAGE_H
#define N_MESHPACKAGE_H
// Registers the mesh resource class "nd3d9mesh" (nMesh2). Needs the
// resource package first.
void nmeshpackage();

#endif
