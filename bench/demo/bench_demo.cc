// The demo's first level, the Yard, run headless with a fixed frame time, the
// hero standing in the open where the guards and the scout find it, chase it
// and shoot: CPU time of each level frame (median and 99th percentile) and the
// peak memory.
#include "ZRV_Engine.h"
#include "demo_bench_home.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "kernel/ntimeserver.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

}  // namespace

int main()
{
    const int frames = 2000;
    const double frameTime = 0.016;
    std::string home = copyDemoHome();
    std::vector<double> times;
    {
        auto engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        ZRV_Game* game = engine->findGame();
        game->setActiveLevel(ZRV_DT_String("levels:yard.n2"));
        if (!game->open() || !game->switchLevel()) {
            fprintf(stderr, "bench_demo: the demo did not open\n");
            return 1;
        }
        ZRV_Level* level = game->getActiveLevel();
        ZRV_GO_GameObject* hero = level->findGameObject("zorvan");
        if (!hero) {
            fprintf(stderr, "bench_demo: the Yard has no hero\n");
            return 1;
        }
        hero->setTranslation(vector3(0.0f, 0.9f, 3.0f));
        hero->pushTransformToAgents();
        times.reserve(frames);
        // the engine's clock runs with the frames: animations and their events follow it
        nTimeServer* clock = nTimeServer::Instance();
        clock->SetFixedStep(frameTime);
        for (int i = 0; i < frames; i++) {
            double start = cpuMilliseconds();
            clock->Trigger();
            level->trigger(clock->GetTime(), frameTime, i);
            times.push_back(cpuMilliseconds() - start);
        }
        game->close();
        engine->finish();
    }
    std::filesystem::remove_all(home);

    std::sort(times.begin(), times.end());
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("frames: %d at %.3f s\n", frames, frameTime);
    printf("p99_frame: %.4f ms\n", times[size_t(frames * 99 / 100)]);
    printf("peak_memory: %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    printf("median_frame: %.4f ms\n", times[size_t(frames / 2)]);
    return 0;
}
