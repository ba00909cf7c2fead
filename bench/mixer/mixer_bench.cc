// 100 characters of 30 joints: per frame each mixer advances and blends its
// three playing timelines, then the IK server turns a two-bone chain towards
// a moving target. Prints the CPU time of one frame, averaged.
#include "anim/nanimpackage.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nmemoryanimtimeline.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "gfx/ngfxpackage.h"
#include "ik/nikserver.h"
#include "kernel/nkernelserver.h"
#include "mesh/nmeshpackage.h"
#include "misc/nmiscpackage.h"
#include "nikpackage.h"
#include "nvlxpackage.h"
#include "resource/nresourcepackage.h"
#include "scene/nscenepackage.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes a generated clip file to a temporary directory, builds one template mixer whose timelines
// read it, and clones that mixer once per character. The packages and both servers come first,
// since the template is made from their classes. A single frame lambda drives 20 unmeasured frames
// and then the measured ones. CLIPS ties the parts together: its order gives the groups in the
// clip text, the animation states and the timeline names.
const int CHARACTERS = 100;
const int JOINTS = 30;
const int FRAMES = 300;
const char* const CLIPS[] = {"idle", "walk", "aim"};

// Three clips of 20 keys, every bone swinging about its own axis.
std::string AnimText()
{
    std::string text = "nanim 1\n";
    for (int clip = 0; clip < 3; clip++) {
        text += std::string("group ") + CLIPS[clip] + " keys 20 keytime 0.05 loop repeat\n";
        for (int bone = 0; bone < JOINTS; bone++) {
            text += "t 0 0.1 0\nr";
            for (int k = 0; k < 20; k++) {
                // This is half the swing angle, as a quaternion needs: the swing peaks at 0.3 rad,
                // so a peaks at 0.15. The 20 keys advance the phase by 0.3 each, 6.0 in all, a
                // little short of a full period of 6.28.
                const float a = 0.3f * std::sin(float(k + bone + clip) * 0.3f) * 0.5f;
                char key[64];
                // The axis (0.6, 0, 0.8) has length 1, since 0.36 + 0.64 = 1, so every key is a
                // unit quaternion up to rounding.
                std::snprintf(key, sizeof(key), " %.5f 0 %.5f %.5f", std::sin(a) * 0.6f, std::sin(a) * 0.8f, std::cos(a));
                text += key;
            }
            text += "\ns 1 1 1\n";
        }
    }
    return text;
}

// A spine of 20 joints with two arms of five; the right arm's last two bones are the IK chain.
nAnimMixer* Template(nKernelServer& ks, const std::string& animFile)
{
    nAnimMixer* mixer = static_cast<nAnimMixer*>(ks.New("nanimmixer", "/template"));
    mixer->BeginJoints(JOINTS);
    for (int i = 0; i < JOINTS; i++) {
        // Both arms branch off joint 15, while joints 16 to 19 carry the spine on. Joint 19 gets
        // parent 18, 20 gets 15, 21 gets 20, 25 gets 15 and 26 gets 25. A parent always has a
        // lower index than its child.
        const int parent = i == 0 ? -1 : (i == 20 || i == 25) ? 15 : i - 1;
        const vector3 offset = i >= 20 ? vector3(i < 25 ? 0.1f : -0.1f, 0, 0) : vector3(0, 0.1f, 0);
        mixer->SetJoint(i, parent, offset, quaternion(), vector3(1, 1, 1), ("joint" + std::to_string(i)).c_str());
    }
    nCwdGuard guard(mixer);
    for (int clip = 0; clip < 3; clip++) {
        nMemoryAnimTimeline* tl = static_cast<nMemoryAnimTimeline*>(ks.New("nmemoryanimtimeline", CLIPS[clip]));
        tl->SetLoop(true, 0);
        tl->SetAnim(animFile.c_str());
        tl->SetAnimState(clip);
        tl->BeginBones(JOINTS);
        // The weights fall with the clip index: 1, 0.5 and 0.333.
        tl->SetIdealBlendWeight(1.0f / float(clip + 1));
        mixer->AddTimeline(CLIPS[clip]);
    }
    nIKSkeleton* ik = static_cast<nIKSkeleton*>(ks.New("nikskeleton", "ikskeleton"));
    ik->setBoneConfiguration(28, true, 0, vector3(), vector3());
    ik->setBoneConfiguration(29, true, 0, vector3(), vector3());
    mixer->AttachIKSkeleton("ikskeleton");
    return mixer;
}

double CpuMs()
{
    // CPU time of the process leaves out the time spent waiting or preempted.
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

}  // namespace

int main()
{
    nKernelServer ks;
    for (nPackageFunc package : {nfilepackage, nscriptpackage, nluapackage, ngfxpackage, nscenepackage, nresourcepackage,
                                 nmeshpackage, nmiscpackage, nanimpackage, nvlx, nik})
        ks.AddPackage(package);
    ks.New("nanimationserver", "/sys/servers/anim");
    nIKServer* server = static_cast<nIKServer*>(ks.New("nikserver", "/sys/servers/ik"));
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/zrvbenchmixerXXXXXX";
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    const std::string animFile = std::string(dir) + "/clips.anim";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Template hands its path to the timelines.
    std::ofstream(animFile) << AnimText();

    nAnimMixer* source = Template(ks, animFile);
    std::vector<nAnimMixer*> mixers;
    for (int i = 0; i < CHARACTERS; i++) {
        nAnimMixer* mixer = source->CloneMixer(("/characters/c" + std::to_string(i)).c_str());
        for (int t = 0; t < mixer->GetNumTimelines(); t++)
            mixer->GetTimelineAt(t)->Play();
        mixers.push_back(mixer);
    }

    const auto frame = [&](int f) {
        for (int i = 0; i < CHARACTERS; i++) {
            nAnimMixer* mixer = mixers[size_t(i)];
            mixer->AddTime(1.0f / 60.0f);
            mixer->Process();
            // The phase depends on frame and character, so the targets differ between characters
            // while each moves on a circle of radius 0.2.
            const float a = float(f + i) * 0.05f;
            server->moveBone(mixer->GetIKSkeleton(), 29, vector3(-0.6f + 0.2f * std::cos(a), 1.5f, 0.4f + 0.2f * std::sin(a)));
        }
    };
    // Unmeasured frames first, so that first-use costs stay out of the average.
    for (int f = 0; f < 20; f++)
        frame(f);
    const double start = CpuMs();
    for (int f = 0; f < FRAMES; f++)
        frame(f);
    const double perFrame = (CpuMs() - start) / FRAMES;

    // rmdir removes only an empty directory, so the file has to go first.
    unlink(animFile.c_str());
    rmdir(dir);
    std::printf("characters: %d, joints: %d, timelines: 3, IK chain: 2 bones, frames: %d\n", CHARACTERS, JOINTS, FRAMES);
    std::printf("mixer_frame_100: %.3f ms\n", perFrame);
    return 0;
}
