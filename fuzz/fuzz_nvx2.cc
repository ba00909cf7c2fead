// Opens the input as an .nvx2 mesh and reads it all.
#include "nfuzzmesh.h"
#include "mesh/nnvx2loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nNvx2Loader loader;
    nFuzzMesh::Run(loader, data, size);
    return 0;
}
