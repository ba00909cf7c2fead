#ifndef MIXER_FIXTURE_H
#define MIXER_FIXTURE_H
// A kernel with the packages the animation and IK packages stand on, the
// animation and IK servers at their paths, a temporary folder behind
// "tmp:", a readable log and helpers that write animation and object files.
#include "anim/nanimpackage.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nmemoryanimtimeline.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "gfx/ngfxpackage.h"
#include "ik/nikserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "mesh/nmeshpackage.h"
#include "misc/nmiscpackage.h"
#include "nikpackage.h"
#include "nvlxpackage.h"
#include "resource/nresourcepackage.h"
#include "scene/nscenepackage.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class MixerLog : public nLogHandler
{
public:
    void Print(const char* line) override { text += line; }
    std::string text;
};

// One bone's constant pose in an animation group.
struct BonePose
{
    vector3 t;
    quaternion r;
    vector3 s{1.0f, 1.0f, 1.0f};
};

class MixerTest : public ::testing::Test
{
protected:
    MixerTest()
    {
        setenv("ZRV_DIALOGS", "0", 1);
        setenv("ZRV_VIDEO", "null", 1);
        nfilepackage();
        nscriptpackage();
        nluapackage();
        ngfxpackage();
        nscenepackage();
        nresourcepackage();
        nmeshpackage();
        nmiscpackage();
        nanimpackage();
        nvlx();
        nik();
        ks.SetLogHandler(&log);
        ks.New("nanimationserver", "/sys/servers/anim");
        ik = static_cast<nIKServer*>(ks.New("nikserver", "/sys/servers/ik"));
        char pattern[] = "/tmp/zrv_mixer_XXXXXX";
        folder = mkdtemp(pattern);
        nFileServer2::Instance()->SetAssign("tmp", (folder + "/").c_str());
    }
    ~MixerTest() override
    {
        ks.SetLogHandler(nullptr);
        std::filesystem::remove_all(folder);
    }

    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }

    // An animation group of constant poses, one per bone.
    static std::string Group(const char* name, const std::vector<BonePose>& bones, int keys = 10, float keyTime = 0.1f)
    {
        std::string out = nString::Printf("group %s keys %d keytime %g loop repeat\n", name, keys, keyTime).Std();
        for (const BonePose& b : bones)
            out += nString::Printf("t %g %g %g\nr %g %g %g %g\ns %g %g %g\n", b.t.x, b.t.y, b.t.z, b.r.x, b.r.y,
                                   b.r.z, b.r.w, b.s.x, b.s.y, b.s.z).Std();
        return out;
    }

    // A mixer at the path with a chain of joints 1 apart along y, named j0, j1, ...
    nAnimMixer* NewMixer(const char* path, int joints)
    {
        nAnimMixer* mixer = static_cast<nAnimMixer*>(ks.New("nanimmixer", path));
        mixer->BeginJoints(joints);
        for (int i = 0; i < joints; i++)
            mixer->SetJoint(i, i - 1, vector3(0, i ? 1.0f : 0.0f, 0), quaternion(), vector3(1, 1, 1),
                            nString::Printf("j%d", i).Get());
        return mixer;
    }

    // A memory timeline child of the mixer playing group `state` of the file, every bone enabled.
    nMemoryAnimTimeline* NewClip(nAnimMixer* mixer, const char* name, const char* file, int state, int bones)
    {
        nCwdGuard guard(mixer);
        nMemoryAnimTimeline* tl = static_cast<nMemoryAnimTimeline*>(ks.New("nmemoryanimtimeline", name));
        tl->SetAnim(file);
        tl->SetAnimState(state);
        tl->BeginBones(bones);
        mixer->AddTimeline(name);
        return tl;
    }

    nRoot* Load(const std::string& text, const char* path)
    {
        const std::string file = nString::Printf("obj%d.n2", ++files).Std();
        WriteFile(file, text);
        return ks.LoadAs(("tmp:" + file).c_str(), path);
    }

    std::string TakeLog()
    {
        std::string t = log.text;
        log.text.clear();
        return t;
    }

    nKernelServer ks;
    MixerLog log;
    nIKServer* ik = nullptr;
    std::string folder;
    int files = 0;
};

#endif
