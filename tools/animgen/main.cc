// Writes the generated humanoid into a data tree:
//   <data>/animations/humanoid/humanoid.anim  the clips idle, walk, run
//   <data>/animations/humanoid/humanoid.n2    its animation mixer
#include "anim/nanimfilewriter.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include "mixerfilewriter.h"
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "zrv_animgen: can't write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrv_animgen <data folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "animations" / "humanoid";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "zrv_animgen: can't make '%s': %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = HumanoidClips(rig).Build();
    std::vector<std::string> names;
    for (const nAnimGroup& clip : clips)
        names.push_back(clip.GetName());

    const bool ok = WriteText(dir / "humanoid.anim", nAnimFileWriter::Write(clips)) &&
                    WriteText(dir / "humanoid.n2",
                              MixerFileWriter::Write(rig, names, "animations:humanoid/humanoid.anim"));
    return ok ? 0 : 1;
}
