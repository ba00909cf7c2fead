#include "anim/nanimationserver.h"
#include "anim/nanimpackage.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class CaptureLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// A kernel with the file and animation packages, the animation server at
// its path and a temp folder behind "tmp:".
class AnimServerTest : public ::testing::Test
{
protected:
    AnimServerTest()
    {
        nfilepackage();
        nanimpackage();
        ks.SetLogHandler(&log);
        server = static_cast<nAnimationServer*>(ks.New("nanimationserver", "/sys/servers/anim"));
        char pattern[] = "/tmp/zrv_anim_XXXXXX";
        folder = mkdtemp(pattern);
        nFileServer2::Instance()->SetAssign("tmp", folder.c_str());
    }
    ~AnimServerTest() override
    {
        ks.SetLogHandler(nullptr);
        std::filesystem::remove_all(folder);
    }

    void WriteFile(const char* name, const char* text)
    {
        std::ofstream(folder + "/" + name) << text;
    }

    // A fresh animation of that file, loaded or not.
    nMemoryAnimation* Load(const char* file, bool& loaded)
    {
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
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_STREQ(a->GetName(), "animations:npc/npc.anim");
    a->LockMutex();
    EXPECT_FALSE(a->IsLoaded());
    a->UnlockMutex();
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
    EXPECT_FLOAT_EQ(anim->GetGroupAt(1).GetDuration(), 1.0f);
    vector4 pose[3];
    anim->SampleCurves(0.25f, 1, 0, 3, pose);
    EXPECT_EQ(pose[0], vector4(2, 0, 0, 0));
    EXPECT_EQ(pose[1], vector4(0, 0, 0, 1));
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
