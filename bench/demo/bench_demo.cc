// The demo's first level, the Yard, run headless with a fixed frame time, the
// hero standing in the open where the guards and the scout find it, chase it
// and shoot: CPU time of each level frame (median and 99th percentile) and the
// peak memory.
#include "demo_bench_home.h"
#include "ZRV_GO_GameObject.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <vector>

int main()
{
    const int frames = 2000;
    const double frameTime = 0.016;
    std::string home = copyDemoHome();
    std::vector<double> times;
    {
        auto engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        ZRV_Level* level = openLevel(*engine, "levels:yard.n2", "bench_demo");
        ZRV_GO_GameObject* hero = level->findGameObject("zorvan");
        if (!hero) {
            fprintf(stderr, "bench_demo: the Yard has no hero\n");
            return 1;
        }
        hero->setTranslation(vector3(0.0f, 0.9f, 3.0f));
        hero->pushTransformToAgents();
        times.reserve(frames);
        nTimeServer::Instance()->SetFixedStep(frameTime);
        for (int i = 0; i < frames; i++)
            times.push_back(timedFrame(level, frameTime, i));
        engine->findGame()->close();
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
