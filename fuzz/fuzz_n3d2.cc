// Opens the input as an .n3d2 mesh and reads it all.
#include "nfuzzmesh.h"
#include "mesh/nn3d2loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nN3d2Loader loader;
    nFuzzMesh::Run(loader, data, size);
    return 0;
}
