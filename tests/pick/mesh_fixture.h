#ifndef PICK_MESH_FIXTURE_H
#define PICK_MESH_FIXTURE_H
// A kernel with the file, resource, mesh, graphics and nvlx packages, a null
// display open, the standard-shape loader at "/sys/stdshapeloader" and the
// log captured.
#include "nvlxpackage.h"
#include "file/nfilepackage.h"
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "mesh/nmesh2.h"
#include "mesh/nmeshpackage.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include "scene/nscenepackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

class CapturingLog : public nLogHandler
{
public:
    void Print(const char* t) override { text += t; }
    // fatal texts go to stderr, where death tests look
    void Error(const char* t) override { nLogHandler::Print(t); }
    std::string text;
};

class MeshTest : public ::testing::Test
{
protected:
    MeshTest()
    {
        setenv("ZRV_VIDEO", "null", 1);
        setenv("ZRV_DIALOGS", "0", 1);
        ks.SetLogHandler(&log);
        nfilepackage();
        nresourcepackage();
        nmeshpackage();
        ngfxpackage();
        nscenepackage();  // the animation nodes of nvlx derive from scene nodes
        nvlx();
        gfx = static_cast<nGfxServer2*>(ks.New("ngfxserver2", "/sys/servers/gfx"));
        EXPECT_TRUE(gfx->OpenDisplay());
        ks.New("estdshapeloader", "/sys/stdshapeloader");
    }
    ~MeshTest() override { ks.SetLogHandler(nullptr); }

    nMesh2* NewMesh(const char* name)
    {
        return static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", name, nResource::Mesh));
    }
    // A mesh of that name filled by the standard-shape loader.
    nMesh2* LoadShape(const char* name)
    {
        nMesh2* mesh = NewMesh(name);
        mesh->SetResourceLoader("/sys/stdshapeloader");
        mesh->Load();
        return mesh;
    }

    nKernelServer ks;
    CapturingLog log;
    nGfxServer2* gfx = nullptr;
};

#endif
