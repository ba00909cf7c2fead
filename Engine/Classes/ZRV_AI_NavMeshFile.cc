// Stands in until the mesh-file readers come: every mesh file fails to open.
#include "ZRV_AI_NavMeshFile.h"
#include "kernel/nlog.h"

bool ZRV_AI_NavMeshFile::load(const char* file, AI_NavigationMesh&)
{
    n_message("ZRV_AI_Space: Can't open navigation mesh '%s'\n", file);
    return false;
}
