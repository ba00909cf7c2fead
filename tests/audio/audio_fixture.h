/*
 * Gives audio tests a fresh kernel and audio server, a temporary folder and a readable log. The
 * server is created but not opened; a test that needs a backend opens one by name, and sounds
 * loaded here stay owned by the fixture.
 */
#ifndef AUDIO_FIXTURE_H
#define AUDIO_FIXTURE_H
// A kernel with the audio package, sound files of known length and a log
// that tests can read.
#include "audio/naudiopackage.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "sound_files.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>

class CapturingLog : public nLogHandler
{
public:
    void Print(const char* text) override { lines += text; }
    std::string lines;
};

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<nKernelServer>();
        kernel->SetLogHandler(&log);
        nfilepackage();
        naudiopackage();
        audio = static_cast<nAudioServer3*>(kernel->New("naudioserver3", "/sys/servers/audio"));
    }

    void TearDown() override
    {
        // The sounds have to go before the kernel that their server lives in.
        for (nSound3* s : sounds)
            s->Release();
        kernel.reset();
        unsetenv("ZRV_AUDIO");
    }

    bool OpenBackend(const char* name)
    {
        // The backend is chosen through the environment, so this must come before Open. TearDown
        // removes the variable to keep it from reaching the next test.
        setenv("ZRV_AUDIO", name, 1);
        return audio->Open();
    }

    // A loaded sound of the file; released by the fixture.
    nSound3* LoadSound(const std::string& file, bool streaming = false)
    {
        nSound3* s = audio->NewSound();
        sounds.push_back(s);
        s->SetFilename(file.c_str());
        s->SetStreaming(streaming);
        EXPECT_TRUE(s->Load()) << file;
        return s;
    }

    CapturingLog log;
    std::unique_ptr<nKernelServer> kernel;
    nAudioServer3* audio = nullptr;
    std::vector<nSound3*> sounds;
    TempDir dir;
};

#endif
