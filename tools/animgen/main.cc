// Writes the generated humanoid into a data tree (the build's demo-generated folder):
//   <data>/animations/humanoid/humanoid.anim  the humanoid's clips
//   <data>/animations/humanoid/humanoid.n2    its animation mixer
//   <data>/meshes/humanoid/humanoid.n3d2      its skinned mesh
//   <data>/animations/hero/zorvan.anim, zorvan.n2, <data>/meshes/hero/zorvan.n3d2
//                                             the same for the four-armed hero
//   <data>/animations/npc/npc.anim, npc.n2    the other characters' clips and mixer
#include "anim/nanimfilewriter.h"
#include "humanoidbody.h"
#include "humanoidclips.h"
#include "humanoidrig.h"
#include "npcclips.h"
#include "kernel/nkernelserver.h"
#include "mesh/nmeshpackage.h"
#include "mesh/nmeshwriter.h"
#include "mixerfilewriter.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A folder that already exists counts as success, so the tool can run again over the same tree.
// The error code overload reports failure without throwing.
bool MakeFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        std::fprintf(stderr, "zrv_animgen: can't make '%s': %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the test flushes what is still buffered, so a write that fails only at that
    // point, on a full disk for instance, is reported too.
    out.close();
    if (!out)
        std::fprintf(stderr, "zrv_animgen: can't write '%s'\n", path.c_str());
    return bool(out);
}

std::string MeshText(const HumanoidRig& rig)
{
    // The kernel server lives only for this call and must exist before the two packages register
    // their classes, which NewResource then finds by name. The mesh is released before the server
    // goes out of scope. Each call sets up its own, so the calls must not overlap.
    nKernelServer ks;
    nresourcepackage();
    nmeshpackage();
    nMesh2* mesh = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", "", nResource::Mesh));
    HumanoidBody(rig).Fill(mesh);
    std::string text;
    nMeshWriter::WriteN3d2(mesh, text);
    mesh->Release();
    return text;
}

bool WriteNpc(const HumanoidRig& rig, const std::filesystem::path& folder)
{
    // The same array goes to both writers, because the mixer file refers to clips by their
    // position in the animation file.
    const nArray<nAnimGroup> clips = NpcClips::Build(rig);
    return WriteText(folder / "npc.anim", nAnimFileWriter::Write(clips)) &&
           WriteText(folder / "npc.n2", MixerFileWriter::Write(rig, clips, {}, "animations:npc/npc.anim",
                                                               NpcClips::Extras()));
}

// Picking takes the gun at the bottom of the bend; a strike hits halfway
// through its swing; a drop lets go at the top.
MixerFileWriter::Extras ZorvanExtras()
{
    MixerFileWriter::Extras extras;
    // The keys must match the clip names that BuildZorvan makes from the same Hands table; an
    // entry whose name fits no timeline is ignored without a message. The times follow the clips'
    // keys: a strike has 11 steps of 0.04, 0.44 in all, so its middle is 0.22, and a drop has 9
    // steps of 0.05 with its top at 0.225. Changing a key count or key time there means changing
    // the time here.
    for (const char* hand : HumanoidClips::Hands) {
        const std::string h(hand);
        extras["pick_" + h].events.push_back({0.5f, 5, h});
        extras["strike_" + h].events.push_back({0.22f, 0, h});
        extras["drop_" + h].events.push_back({0.22f, 6, h});
    }
    return extras;
}

bool WriteZorvan(const std::filesystem::path& anims, const std::filesystem::path& meshes)
{
    // The rig is a local that outlives the temporary HumanoidClips, which only holds a reference
    // to it.
    const HumanoidRig hero(HumanoidRig::HERO);
    const nArray<nAnimGroup> clips = HumanoidClips(hero).BuildZorvan();
    return WriteText(anims / "zorvan.anim", nAnimFileWriter::Write(clips)) &&
           WriteText(anims / "zorvan.n2", MixerFileWriter::Write(hero, clips, HumanoidClips::ZorvanAliases(),
                                                                 "animations:hero/zorvan.anim", ZorvanExtras())) &&
           WriteText(meshes / "zorvan.n3d2", MeshText(hero));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrv_animgen <data folder>\n");
        return 2;
    }
    const std::filesystem::path data(argv[1]);
    const std::filesystem::path anims = data / "animations" / "humanoid";
    const std::filesystem::path meshes = data / "meshes" / "humanoid";
    const std::filesystem::path npc = data / "animations" / "npc";
    const std::filesystem::path hero_anims = data / "animations" / "hero";
    const std::filesystem::path hero_meshes = data / "meshes" / "hero";
    if (!MakeFolder(anims) || !MakeFolder(meshes) || !MakeFolder(npc) || !MakeFolder(hero_anims) ||
        !MakeFolder(hero_meshes))
        return 1;

    const HumanoidRig rig;
    const nArray<nAnimGroup> clips = HumanoidClips(rig).Build();
    // The chain stops at the first file that fails, and files already written stay in place. The
    // exit code is then 1; a wrong argument count gives 2.
    const bool ok = WriteText(anims / "humanoid.anim", nAnimFileWriter::Write(clips)) &&
                    WriteText(anims / "humanoid.n2",
                              MixerFileWriter::Write(rig, clips, HumanoidClips::HeroAliases(),
                                                     "animations:humanoid/humanoid.anim")) &&
                    WriteText(meshes / "humanoid.n3d2", MeshText(rig)) && WriteNpc(rig, npc) &&
                    WriteZorvan(hero_anims, hero_meshes);
    return ok ? 0 : 1;
}
