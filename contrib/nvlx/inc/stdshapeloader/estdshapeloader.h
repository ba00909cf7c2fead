#ifndef E_STDSHAPELOADER_H
#define E_STDSHAPELOADER_H
// A resource loader that fills "nd3d9mesh" meshes with standard shapes
// built from nothing but their resource name: the shape word, then its
// numbers, all separated by underscores (a run of them counts as one):
//   sphere_<radius>_<slices>_<stacks>
//   box_<width>_<height>_<depth>
//   cylinder_<radius1>_<radius2>_<length>_<slices>_<stacks>
//   teapot
// Every number is required (fatal when missing); tokens after them are
// ignored. An unknown shape word or another resource class fails the load.
#include "resource/nresourceloader.h"

class nKernelServer;
class nMesh2;
class nShapeMesh;

class eStdShapeLoader : public nResourceLoader
{
public:
    // Names of this many characters or more are refused.
    static constexpr int MaxNameLength = 256;

    bool Load(const char* resourceName, nResource* callingResource) override;

private:
    // Gives the mesh the shape's one group, vertices and indices.
    static void FillMesh(nMesh2* mesh, nShapeMesh* d3dMesh);
};

bool estdshapeloader_init(nClass* cl, nKernelServer* ks);

#endif
