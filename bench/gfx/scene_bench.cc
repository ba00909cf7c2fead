// Draws 1,000 shape nodes sharing one mesh, each in its own render context,
// for a fixed number of frames, and prints milliseconds per frame (null
// backend) or frames per second (OpenGL).
#include "gfx/ngfxpackage.h"
#include "gfx/ngfxserver2.h"
#include "scene/nscenepackage.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "scene/nlightnode.h"
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include "mesh/nmeshpackage.h"
#include "mesh/nmesh2.h"
#include "mesh/nmeshwriter.h"
#include "mesh/d3dxshapes.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int NumNodes = 1000;
const int NumFrames = 200;

// A sphere mesh file of 16 x 12 segments to share between all nodes.
bool WriteSphere(const char* path)
{
    nGfxDevice device;
    nShapeMesh* sphere = D3DXCreateSphere(&device, 0.3f, 16, 12);
    nMesh2* m = static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", "bench source", nResource::Mesh));
    m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
    // Three indices a face, all in the single group set up below.
    m->SetNumVertices(sphere->GetNumVertices());
    m->SetNumIndices(sphere->GetNumFaces() * 3);
    m->SetNumGroups(1);
    m->Group(0).SetNumVertices(sphere->GetNumVertices());
    m->Group(0).SetNumIndices(sphere->GetNumFaces() * 3);
    // The counts and components above fix the buffer sizes, so they have to be set before this
    // call and the locks.
    m->CreateEmpty();
    void* src;
    sphere->LockVertexBuffer(D3DLOCK_READONLY, &src);
    // 24 bytes a vertex: three floats of position and three of normal, matching the components set
    // above.
    std::memcpy(m->LockVertices(), src, size_t(sphere->GetNumVertices()) * 24);
    m->UnlockVertices();
    sphere->LockIndexBuffer(D3DLOCK_READONLY, &src);
    // 6 bytes a face: three 16-bit indices.
    std::memcpy(m->LockIndices(), src, size_t(sphere->GetNumFaces()) * 6);
    m->UnlockIndices();
    sphere->Release();
    m->Load();
    bool ok = nMeshWriter::Save(m, path);
    m->Release();
    return ok;
}

}

int main()
{
    // Set before the servers exist, and overriding the caller's environment, so that the run uses
    // the backend this program was built for.
    setenv("ZRV_VIDEO", BENCH_VIDEO, 1);
    unsetenv("ZRV_FRAMES");
    unsetenv("ZRV_SCREENSHOT");
    const bool null = std::strcmp(BENCH_VIDEO, "null") == 0;
    nKernelServer ks;
    nfilepackage();
    ngfxpackage();
    nscenepackage();
    nresourcepackage();
    nmeshpackage();
    nGfxServer2* gfx = static_cast<nGfxServer2*>(ks.New("ngfxserver2", "/sys/servers/gfx"));
    nSceneServer* scene = static_cast<nSceneServer*>(ks.New("nsceneserver", "/sys/servers/scene"));
    nDisplayMode2 mode;
    // Waiting for the display's refresh would cap the frame rate and hide the drawing cost.
    mode.SetVerticalSync(false);
    gfx->SetDisplayMode(mode);
    if (!gfx->OpenDisplay() || !scene->Open()) {
        std::fprintf(stderr, "bench_scene_%s: can't open the display (run under xvfb-run)\n", BENCH_VIDEO);
        return 1;
    }
    const char* meshPath = "/tmp/zrv_bench_sphere.nvx2";
    if (!WriteSphere(meshPath))
        return 1;
    ks.New("nlightnode", "/light");
    nRenderContext lightContext;
    lightContext.SetRootNode(static_cast<nSceneNode*>(ks.Lookup("/light")));
    // Sized once: the scene is handed pointers to the elements, so the vector must not grow
    // between attaching and rendering.
    std::vector<nRenderContext> contexts(NumNodes);
    for (int i = 0; i < NumNodes; i++) {
        nShapeNode* s = static_cast<nShapeNode*>(ks.New("nshapenode", nString::Printf("/nodes/n%d", i).Get()));
        // The same path for each node, so the mesh is shared while node and context are not.
        s->SetMesh(meshPath);
        s->SetShader(nAbstractShaderNode::ColorPass, "shaders:default_solid.fx");
        // The remainders by 7 and 5 give 35 different colours. Node 9 has red 2/7 and blue 0.2.
        s->SetVector(nShaderState::MatDiffuse, vector4(float(i % 7) / 7.0f, 0.5f, 1.0f - float(i % 5) / 5.0f, 1.0f));
        s->LoadResources();
        matrix44 m;
        // A wall of 40 by 25 nodes, one unit apart. Node 85 is in column 5, row 2, at x -14.5 and
        // y -10.
        m.set_translation(vector3(float(i % 40) - 19.5f, float((i / 40) % 25) - 12.0f, -30.0f));
        contexts[size_t(i)].SetRootNode(s);
        contexts[size_t(i)].SetTransform(m);
    }
    // One whole frame; contexts are attached anew each time, between BeginScene() and EndScene().
    auto frame = [&]() {
        gfx->Trigger();
        scene->BeginScene(matrix44());
        scene->Attach(&lightContext);
        for (nRenderContext& rc : contexts)
            scene->Attach(&rc);
        scene->EndScene();
        scene->RenderScene();
        scene->PresentScene();
    };
    // Ten frames outside the measurement, so that first-use work does not count.
    for (int i = 0; i < 10; i++)
        frame();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < NumFrames; i++)
        frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The shape count is read after the last frame and shows whether all the nodes were really
    // drawn.
    std::printf("%d shape nodes, %d frames, %d shapes drawn per frame\n", NumNodes, NumFrames, scene->GetNumShapesRendered());
    std::remove(meshPath);
    // The two results run in opposite directions: 200 frames in one second are 5 ms a frame, where
    // less is better, or 200 fps, where more is.
    if (null)
        std::printf("scene_null_cpu_per_frame: %.3f ms\n", seconds * 1000.0 / NumFrames);
    else
        std::printf("scene_gl_fps: %.1f fps\n", NumFrames / seconds);
    return 0;
}
