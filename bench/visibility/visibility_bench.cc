// The visibility pass of one rendered frame through a level's visual space:
// 10,000 boxes on a 2 m grid with 20 occluding walls among them, seen from
// 33 m above, so that about 500 are in view. Each frame culls, renders the
// visible agents (their objects' updates included) and attaches them to the
// scene server of the headless backend. CPU time per frame.
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_VIS_Server.h"
#include "scene/nsceneserver.h"
#include "demo_bench_home.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static const int GRID = 100;
static const int WALLS = 20;
static const int FRAMES = 200;

static double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

static std::string creator(const std::string& name, const char* prototype, float x, float y, float z,
                           const char* rotation = nullptr)
{
    char text[512];
    std::snprintf(text, sizeof(text),
                  "new('zrvprmcreator', '%s')\nsel('%s')\ncall('setparamvector3', 'position', %g, %g, %g)\n"
                  "%s%s%scall('setparamstring', 'prototype', 'prototypes:%s.n2')\nsel('..')\n",
                  name.c_str(), name.c_str(), x, y, z, rotation ? "call('setparamvector3', 'rotation', " : "",
                  rotation ? rotation : "", rotation ? ")\n" : "", prototype);
    return text;
}

static void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A copy of the demo with the grid as its default level.
static std::string makeHome()
{
    char templ[] = "/tmp/zrv_visbench_XXXXXX";
    const std::string dir = mkdtemp(templ);
    fs::copy(ZRV_DEMO_TREE, dir, fs::copy_options::recursive);
    write(dir + "/prototypes/bench_box.n2", "-- $parser:nluaserver$ $class:zrvprmprototype$\n"
                                            "new('zrvprmvisual', 'visual')\nsel('visual')\n"
                                            "call('setparamstring', 'model', 'models:props/crate.n2')\nsel('..')\n");
    std::string level = "-- $parser:nluaserver$ $class:zrvlevel$\ncall('setactivecamera', 'camera')\n"
                        "new('nroot', 'creators')\nsel('creators')\n";
    level += creator("camera", "camera_fly", 100.0f, 33.0f, 100.0f, "-1.57079633, 0, 0");
    for (int i = 0; i < GRID; i++)
        for (int k = 0; k < GRID; k++)
            level += creator("box" + std::to_string(i * GRID + k), "bench_box", 2.0f * float(i) + 0.3f * float(k % 3),
                             0.5f, 2.0f * float(k) + 0.3f * float(i % 3));
    for (int w = 0; w < WALLS; w++)
        level += creator("wall" + std::to_string(w), "occluder_short", float((w * 37) % 200), 0.0f, float((w * 71) % 200));
    write(dir + "/levels/default_level.n2", level + "sel('..')\n");
    exportHeadless(dir);
    return dir;
}

int main()
{
    const std::string home = makeHome();
    // the figures come after the engine is gone, so they follow its log lines
    double perFrame = 0.0;
    int visible = 0;
    {
        ZRV_Engine engine;
        engine.boot();
        // the game starts at its menu; the grid is a level of its own
        ZRV_Level* level = openLevel(engine, "levels:default_level.n2", "visibility_bench");
        ZRV_GO_Camera* camera = level->getActiveCamera();
        ZRV_VIS_Server* vis = ZRV_VIS_Server::getInstance();
        nSceneServer* scene = nSceneServer::Instance();
        std::vector<double> times;
        for (int frame = 1; frame <= FRAMES; frame++) {
            scene->BeginScene(camera->getTransformation());
            const double start = cpuSeconds();
            vis->render(level->getVisualSpace(), camera, frame * 0.02, 0.02, frame);
            times.push_back(cpuSeconds() - start);
            scene->EndScene();
        }
        visible = vis->getVisibleElements().Size();
        std::sort(times.begin(), times.end());
        perFrame = times[times.size() / 2];
        engine.findGame()->close();
        engine.finish();
    }
    fs::remove_all(home);
    std::printf("elements: %d boxes, %d occluders; in view: %d\n", GRID * GRID, WALLS, visible);
    std::printf("visibility_frame_10000: %.1f us\n", perFrame * 1e6);
    return 0;
}
