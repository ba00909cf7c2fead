/*
 * Runs animations and shadow casters against a real kernel, with files written to a temporary
 * folder. The fixture registers the packages, creates the animation server and catches the log,
 * which the failure tests search for file names and reasons. The animation tests go from file to
 * loaded groups to sampled curves. The shadow tests save a mesh, load it into a caster, hand over
 * an evaluated skeleton and then read the skinned coordinates. Resources are counted by reference,
 * so a test releases what it has created.
 */
#include "anim/nanimationserver.h"
#include "anim/nanimpackage.h"
#include "anim/nskinshadowcaster.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "humanoidbody.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "anim_test_rigs.h"
#include "math_test_util.h"
#include "mesh/nmeshpackage.h"
#include "mesh/nmeshwriter.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Lines are appended and not cleared during a test, so a message can be looked for after several
// loads.
class CaptureLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// A kernel with the file, resource, mesh and animation packages, the
// animation server at its path and a temp folder behind "tmp:".
class AnimServerTest : public ::testing::Test
{
protected:
    // The packages come first because the kernel creates objects by class name, and the server's
    // class has to be known before New is called.
    AnimServerTest()
    {
        nfilepackage();
        nresourcepackage();
        nmeshpackage();
        nanimpackage();
        ks.SetLogHandler(&log);
        server = static_cast<nAnimationServer*>(ks.New("nanimationserver", "/sys/servers/anim"));
        // mkdtemp writes the folder's real name over the X characters, so the pattern must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/zrv_anim_XXXXXX";
        folder = mkdtemp(pattern);
        nFileServer2::Instance()->SetAssign("tmp", folder.c_str());
    }
    ~AnimServerTest() override
    {
        // The log is declared after the kernel and is therefore destroyed before it. Without this
        // line the kernel would hold a dangling handler while it shuts down.
        ks.SetLogHandler(nullptr);
        std::filesystem::remove_all(folder);
    }

    void WriteFile(const char* name, const char* text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right away.
        std::ofstream(folder + "/" + name) << text;
    }

    // The caster of a mesh file, not loaded yet.
    nSkinShadowCaster* NewCaster(const std::string& file)
    {
        nSkinShadowCaster* caster = static_cast<nSkinShadowCaster*>(
            nResourceServer::Instance()->NewResource("nskinshadowcaster", file.c_str(), nResource::Other));
        caster->SetFilename(file.c_str());
        return caster;
    }

    // A fresh animation of that file, loaded or not.
    nMemoryAnimation* Load(const char* file, bool& loaded)
    {
        // The caller owns one reference and has to release it even if loading fails.
        nMemoryAnimation* anim = server->NewMemoryAnimation(file);
        anim->SetFilename(file);
        loaded = anim->Load();
        return anim;
    }

    nKernelServer ks;
    CaptureLog log;
    nAnimationServer* server = nullptr;
    std::string folder;
};

}  // namespace

TEST_F(AnimServerTest, ServerSharesAnimationsByName)
{
    EXPECT_EQ(ks.Lookup("/sys/servers/anim"), server);
    EXPECT_STREQ(server->GetClass()->GetProperName(), "nAnimationServer");
    nMemoryAnimation* a = server->NewMemoryAnimation("animations:npc/npc.anim");
    nMemoryAnimation* b = server->NewMemoryAnimation("animations:npc/npc.anim");
    nMemoryAnimation* c = server->NewMemoryAnimation("animations:hero/hero.anim");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Both requests for the npc name gave the same object, and each of them counts as a reference.
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_STREQ(a->GetResourceName(), "animations:npc/npc.anim");
    EXPECT_TRUE(a->IsA("nresource"));
    // The loaded state is asked for while the resource's mutex is held.
    a->LockMutex();
    EXPECT_FALSE(a->IsLoaded());
    a->UnlockMutex();
    // Release tells whether the last reference went away: the first call leaves one and returns
    // false, the second returns true. After that neither a nor b may be used.
    EXPECT_FALSE(a->Release());
    EXPECT_TRUE(b->Release());
    c->Release();
}

TEST_F(AnimServerTest, LoadsThroughTheFileServerAndSamples)
{
    WriteFile("wave.anim", "nanim 1\n"
                           "group still keys 1 keytime 1 loop clamp\nt 1 2 3\nr 0 0 0 1\ns 1 1 1\n"
                           "group wave keys 2 keytime 0.5 loop repeat\nt 0 0 0  4 0 0\nr 0 0 0 1\ns 1 1 1\n");
    bool loaded = false;
    nMemoryAnimation* anim = Load("tmp:wave.anim", loaded);
    ASSERT_TRUE(loaded) << log.text;
    ASSERT_EQ(anim->GetNumGroups(), 2);
    // Two keys of 0.5 seconds last 1.0 second, because a repeating clip also needs a key time to
    // blend from the last key back to the first.
    EXPECT_FLOAT_EQ(anim->GetGroupAt(1).GetDuration(), 1.0f);
    vector4 pose[3];
    // The arguments after the time are the group, the first curve and the number of curves. At
    // 0.25 the clip is halfway through its first key time of 0.5, so x is halfway from 0 to 4.
    anim->SampleCurves(0.25f, 1, 0, 3, pose);
    EXPECT_EQ(pose[0], vector4(2, 0, 0, 0));
    EXPECT_EQ(pose[1], vector4(0, 0, 0, 1));
    // The exit is tried in a child process, so the animation is still loaded in this one and can
    // be unloaded below.
    EXPECT_EXIT(anim->GetGroupAt(2), ::testing::ExitedWithCode(1), "ASSERTION");
    anim->Unload();
    EXPECT_EQ(anim->GetNumGroups(), 0);
    anim->Release();
}

TEST_F(AnimServerTest, BadOrMissingFilesFailWithTheirNameAndLine)
{
    WriteFile("broken.anim", "nanim 1\ngroup g keys 2 keytime 0.5 loop repeat\nt 0 0 0\nt 0 0 0\n");
    bool loaded = true;
    nMemoryAnimation* broken = Load("tmp:broken.anim", loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(log.text.find("nMemoryAnimation: tmp:broken.anim:4: curve 1 of group 'g' is the rotation of bone 0"),
              std::string::npos) << log.text;
    EXPECT_EQ(broken->GetNumGroups(), 0);
    broken->Release();

    nMemoryAnimation* missing = Load("tmp:missing.anim", loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(log.text.find("nMemoryAnimation: can't open animation file 'tmp:missing.anim'"), std::string::npos)
        << log.text;
    missing->Release();
}

namespace {

// Stands in for the renderer and keeps what the last draw was given. Corner 2 is the one that
// hangs on both joints, so its position shows whether the weights were used.
class CountingShadowBackend : public nSkinShadowBackend
{
public:
    void DrawShadowVolume(const nSkinShadowCaster& caster, const matrix44& model, int group) override
    {
        ++draws;
        lastGroup = group;
        lastModel = model;
        lastCoord = caster.GetSkinnedCoords()[2];
    }
    int draws = 0;
    int lastGroup = -1;
    matrix44 lastModel;
    vector3 lastCoord;
};

}  // namespace

TEST_F(AnimServerTest, ShadowCasterPosesItsMeshWithTheSkeleton)
{
    // One triangle: two corners on the upper arm, one shared with the forearm.
    nMesh2* mesh = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", "", nResource::Mesh));
    // These components make 14 floats per vertex: three for the position, three for the normal,
    // four weights and four joint indices. The rows of the vertex table below follow that order.
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Weights | nMesh2::JIndices);
    mesh->SetNumVertices(3);
    mesh->SetNumIndices(3);
    mesh->SetNumEdges(1);
    mesh->SetNumGroups(1);
    mesh->Group(0).SetNumVertices(3);
    mesh->Group(0).SetNumIndices(3);
    mesh->Group(0).SetNumEdges(1);
    ASSERT_TRUE(mesh->CreateEmpty());
    const float vertices[3][14] = {{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                   {0.5f, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                   {1.5f, 0, 0, 0, 0, 1, 0.25f, 0.75f, 0, 0, 0, 1, 0, 0}};
    std::memcpy(mesh->LockVertices(), vertices, sizeof(vertices));
    mesh->UnlockVertices();
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(mesh->LockIndices(), indices, sizeof(indices));
    mesh->UnlockIndices();
    // The edge from corner 0 to corner 1 borders the only triangle, so its other side has no face.
    mesh->LockEdges()[0] = nMesh2::Edge{{0, nMesh2::NoFace}, {0, 1}};
    mesh->UnlockEdges();
    // The caster loads from a file name, so the mesh has to go through the disk; the mesh object
    // is no longer needed afterwards.
    ASSERT_TRUE(nMeshWriter::Save(mesh, (folder + "/arm.n3d2").c_str()));
    mesh->Release();

    nSkinShadowCaster* caster = NewCaster(folder + "/arm.n3d2");
    ASSERT_TRUE(caster->Load()) << log.text;
    ASSERT_EQ(caster->GetVertices().Size(), 3);
    EXPECT_EQ(caster->GetEdges()[0].vIndex[1], 1);
    EXPECT_EQ(caster->GetGroupAt(0).GetNumIndices(), 3);

    nCharSkeleton skeleton = BentArm();
    CountingShadowBackend backend;
    nSkinShadowCaster::SetBackend(&backend);
    caster->SetCharSkeleton(&skeleton);
    matrix44 model;
    model.translate(vector3(5, 0, 0));
    caster->RenderShadow(model, 0);
    // The backend is set for the whole class and this one lives on the stack, so it is taken out
    // before the test can end.
    nSkinShadowCaster::SetBackend(nullptr);
    EXPECT_EQ(backend.draws, 1);
    EXPECT_EQ(backend.lastGroup, 0);
    EXPECT_TRUE(Near(backend.lastModel, model));
    // 0.25 on the upper arm leaves (1.5, 0, 0), 0.75 on the forearm turns it to (1, 0.5, 0).
    EXPECT_TRUE(Near(backend.lastCoord, vector3(1.125f, 0.375f, 0)));

    // A new pose is taken once the skeleton is handed over again.
    skeleton.GetJointAt(1).SetRotate(quaternion());
    // Joint changes reach the skin matrices only through Evaluate, so it must come before the
    // skeleton is handed over. With the bend gone both joints are in their bind pose, and the
    // corner is back at (1.5, 0, 0).
    skeleton.Evaluate();
    caster->SetCharSkeleton(&skeleton);
    caster->RenderShadow(model, 0);
    EXPECT_EQ(caster->GetNumCasts(), 2);
    EXPECT_TRUE(Near(caster->GetSkinnedCoords()[2], vector3(1.5f, 0, 0)));
    EXPECT_EXIT(caster->RenderShadow(model, 1), ::testing::ExitedWithCode(1), "ASSERTION");
    caster->Release();
}

TEST_F(AnimServerTest, ShadowCasterNeedsAMeshWithJointWeights)
{
    // This mesh is complete but has positions only, so the load fails for its missing weights and
    // not for its syntax.
    WriteFile("plain.n3d2", "type n3d2\nnumgroups 1\nnumvertices 3\nnumtris 1\nnumedges 0\nvertexcomps coord\n"
                            "g 0 3 0 1 0 0\nv 0 0 0\nv 1 0 0\nv 0 1 0\nt 0 1 2\n");
    // The second file is never written, which covers a mesh that can't be opened. Both casters are
    // released although their loads failed.
    for (const char* file : {"plain.n3d2", "none.n3d2"}) {
        nSkinShadowCaster* caster = NewCaster(folder + "/" + file);
        EXPECT_FALSE(caster->Load()) << file;
        caster->Release();
    }
    EXPECT_NE(log.text.find("plain.n3d2' has no joint weights and indices"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("none.n3d2"), std::string::npos) << log.text;
}

// Sends the generated body through the mesh writer and the caster's loader. In the bind pose
// skinning must change nothing, so a vertex that moves points to wrong weights, joint indices or
// pose matrices, or to a changed vertex order.
TEST_F(AnimServerTest, GeneratedHumanoidMeshReadsBackAndStaysPutInTheBindPose)
{
    const HumanoidRig rig;
    const HumanoidBody body(rig);
    nMesh2* mesh = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", "", nResource::Mesh));
    body.Fill(mesh);
    ASSERT_TRUE(nMeshWriter::Save(mesh, (folder + "/humanoid.n3d2").c_str()));
    mesh->Release();

    nSkinShadowCaster* caster = NewCaster(folder + "/humanoid.n3d2");
    ASSERT_TRUE(caster->Load()) << log.text;
    ASSERT_EQ(caster->GetVertices().Size(), int(body.GetVertices().size()));
    nCharSkeleton bind = rig.BuildSkeleton();
    // A new joint starts with default values and not with its pose. Without these offsets all
    // joints would lie on top of each other and the body would collapse.
    for (int j = 0; j < bind.GetNumJoints(); ++j)
        bind.GetJointAt(j).SetTranslate(rig.GetJoint(j).offset);
    bind.Evaluate();
    caster->SetCharSkeleton(&bind);
    // No backend is set in this test; the call is made for the skinned coordinates, which are read
    // from the caster afterwards.
    caster->RenderShadow(matrix44(), 0);
    for (int i = 0; i < caster->GetVertices().Size(); ++i)
        ASSERT_TRUE(Near(caster->GetSkinnedCoords()[i], body.GetVertices()[size_t(i)].coord)) << "vertex " << i;
    caster->Release();
}
