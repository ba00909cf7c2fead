// Reads the input as a compact (".cinm") and as a text (".cenm") navigation
// mesh, each into a fresh mesh, and builds every mesh that loads, so the
// build and point location run on what the readers let through.
#include "nfuzzfile.h"
#include "nfuzzlog.h"
#include "ZRV_AI_NavMeshFile.h"
#include "ailib/AI_NavigationMesh.h"

namespace {

void loadAndBuild(bool (*load)(const char*, AI_NavigationMesh&), const std::string& path)
{
    AI_NavigationMesh mesh;
    if (load(path.c_str(), mesh) && mesh.build())
        mesh.findTriangle(vector3(0.5f, 0.0f, 0.5f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nFuzzLog::MakeKernel();
    const std::string& path = nFuzzFile::Write(data, size);
    loadAndBuild(ZRV_AI_NavMeshFile::loadCinm, path);
    loadAndBuild(ZRV_AI_NavMeshFile::loadCenm, path);
    return 0;
}
