/*
 * Sets up what the scene tests run on. The constructor sets the environment and registers the
 * packages, MakeServers creates the graphics server and then the scene server, and OpenServers
 * also opens them, the display first. A test or its SetUp calls one of the two, since some tests
 * need servers that are not open yet.
 */
#ifndef SCENE_FIXTURE_H
#define SCENE_FIXTURE_H
// A kernel with the graphics, scene, resource and mesh packages on the null
// backend, the servers at their paths and a readable log.
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "scene/nscenepackage.h"
#include "scene/nsceneserver.h"
#include "resource/nresourcepackage.h"
#include "mesh/nmeshpackage.h"
#include "misc/nmiscpackage.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

class CapturingLog : public nLogHandler
{
public:
    // Text piles up and is not cleared between steps, so a search covers the whole test so far.
    void Print(const char* t) override { text += t; }
    std::string text;
};

class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
    {
        setenv("ZRV_VIDEO", "null", 1);
        setenv("ZRV_DIALOGS", "0", 1);
        ks.SetLogHandler(&log);
        nfilepackage();
        ngfxpackage();
        nscenepackage();
        nresourcepackage();
        nmeshpackage();
        nmiscpackage();
    }
    ~SceneFixture() override
    {
        // The environment belongs to the process, so a frame budget set by one test would
        // otherwise reach the next.
        unsetenv("ZRV_FRAMES");
        unsetenv("ZRV_SCREENSHOT");
    }
    void MakeServers()
    {
        gfx = static_cast<nGfxServer2*>(ks.New("ngfxserver2", "/sys/servers/gfx"));
        scene = static_cast<nSceneServer*>(ks.New("nsceneserver", "/sys/servers/scene"));
    }
    void OpenServers()
    {
        MakeServers();
        ASSERT_TRUE(gfx->OpenDisplay());
        ASSERT_TRUE(scene->Open());
    }

    nKernelServer ks;
    CapturingLog log;
    nGfxServer2* gfx = nullptr;
    nSceneServer* scene = nullptr;
};

#endif
