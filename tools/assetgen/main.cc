// Writes the bundled demo's textures and sounds below one output folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "assetgen/catalog.h"

namespace {

// Status 2 tells a wrong command line apart from the 1 that Generate returns for failed files.
int Usage()
{
    std::fprintf(stderr, "usage: zrv_assetgen --list | zrv_assetgen <output folder>\n");
    return 2;
}

int List()
{
    for (const Asset& asset : Catalog())
        std::printf("%-36s %s\n", asset.path.c_str(), asset.what.c_str());
    return 0;
}

// A failed asset is counted and the loop goes on, so one bad path doesn't cost the remaining
// files.
int Generate(const std::filesystem::path& root)
{
    int failed = 0;
    for (const Asset& asset : Catalog()) {
        std::filesystem::path file = root / asset.path;
        std::error_code error;
        // With an error code passed in, a failure is reported there instead of thrown; a folder
        // that already exists is no error.
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "assetgen: can't create '%s': %s\n", file.parent_path().c_str(), error.message().c_str());
            ++failed;
        } else if (!asset.write(file.string())) {
            ++failed;
        }
    }
    if (failed) {
        std::fprintf(stderr, "assetgen: %d file(s) not written\n", failed);
        return 1;
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc != 2)
        return Usage();
    if (std::strcmp(argv[1], "--list") == 0)
        return List();
    // Catches mistyped options before they become a folder name.
    if (argv[1][0] == '-')
        return Usage();
    return Generate(argv[1]);
}
