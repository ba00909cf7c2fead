// The Yard run headless with a fixed frame time while the hero keeps its
// powers running: stop time frozen over the guards' way, cloaking, the
// shield and regeneration, each started again as soon as it ends. CPU time
// of each level frame: the median with the powers running, against the same
// Yard without them.
#include "demo_bench_home.h"
#include "ZRV_GO_Hero.h"
#include "rpgcore/RPG_Zorvan.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const int POWERS[] = {ZRV_POW_ZorvanPower::STOPTIME, ZRV_POW_ZorvanPower::CLOAKING, ZRV_POW_ZorvanPower::SHIELD,
                      ZRV_POW_ZorvanPower::REGENERATION};

// Median CPU time of a level frame, with or without the powers.
double medianFrame(bool powers)
{
    const int frames = 1500;
    const double frameTime = 0.016;
    std::vector<double> times;
    auto engine = std::make_unique<ZRV_Engine>();
    engine->boot();
    ZRV_Level* level = openLevel(*engine, "levels:yard.n2", "bench_powers");
    auto* hero = static_cast<ZRV_GO_Hero*>(level->findGameObject("zorvan"));
    if (!hero || !hero->getRpgRecord()) {
        fprintf(stderr, "bench_powers: the Yard has no hero with a record\n");
        exit(1);
    }
    hero->setTranslation(vector3(0.0f, 0.9f, 3.0f));
    hero->pushTransformToAgents();
    times.reserve(frames);
    nTimeServer::Instance()->SetFixedStep(frameTime);
    for (int i = 0; i < frames; i++) {
        if (powers) {
            hero->getRpgRecord()->setCapsules(10);
            hero->setTarget(nullptr, vector3(-2.0f, 0.9f, 0.0f));
            for (int index : POWERS)
                if (!hero->getPower(index)->isRunning())
                    hero->getPower(index)->start();
        }
        times.push_back(timedFrame(level, frameTime, i));
    }
    engine->findGame()->close();
    engine->finish();
    std::sort(times.begin(), times.end());
    return times[size_t(frames / 2)];
}

}  // namespace

int main()
{
    std::string home = copyDemoHome();
    const double without = medianFrame(false);
    const double with = medianFrame(true);
    std::filesystem::remove_all(home);
    printf("median_frame_without_powers: %.4f ms\n", without);
    printf("median_frame_with_powers: %.4f ms\n", with);
    return 0;
}
