#ifndef N_FUZZMESH_H
#define N_FUZZMESH_H
// The mesh targets' run of a loader: opens the input twice, with all and
// with some vertex components, and reads the whole mesh and each group.
#include "mesh/nmeshloader.h"
#include <cstddef>
#include <cstdint>

class nFuzzMesh
{
public:
    static void Run(nMeshLoader& loader, const uint8_t* data, size_t size);

private:
    static void ReadGroup(nMeshLoader& loader, int group);
};

#endif
