// The Yard run headless with a fixed frame time while the hero keeps its
// powers running: stop time frozen over the guards' way, cloaking, the
// shield and regeneration, each started again as soon as it ends. CPU time
// of each level frame: the median with the powers running, against the same
// Yard without them.
#include "ZRV_Engine.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "kernel/ntimeserver.h"
#include "rpgcore/RPG_Zorvan.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

double cpuMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

std::string prepareHome()
{
    char templ[] = "/tmp/zrv_bench_XXXXXX";
    std::string dir = mkdtemp(templ);
    std::filesystem::copy(ZRV_DEMO_TREE, dir, std::filesystem::copy_options::recursive);
    setenv("ZRV_HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    setenv("ZRV_LOG", (dir + "/zorvan.log").c_str(), 1);
    setenv("ZRV_VIDEO", "null", 1);
    setenv("ZRV_AUDIO", "null", 1);
    setenv("ZRV_DIALOGS", "0", 1);
    setenv("ZRV_TIMESTEP", "0.016", 1);
    return dir;
}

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
    ZRV_Game* game = engine->findGame();
    game->setActiveLevel(ZRV_DT_String("levels:yard.n2"));
    if (!game->open() || !game->switchLevel()) {
        fprintf(stderr, "bench_powers: the demo did not open\n");
        exit(1);
    }
    ZRV_Level* level = game->getActiveLevel();
    auto* hero = static_cast<ZRV_GO_Hero*>(level->findGameObject("zorvan"));
    if (!hero || !hero->getRpgRecord()) {
        fprintf(stderr, "bench_powers: the Yard has no hero with a record\n");
        exit(1);
    }
    hero->setTranslation(vector3(0.0f, 0.9f, 3.0f));
    hero->pushTransformToAgents();
    times.reserve(frames);
    nTimeServer* clock = nTimeServer::Instance();
    clock->SetFixedStep(frameTime);
    for (int i = 0; i < frames; i++) {
        if (powers) {
            hero->getRpgRecord()->setCapsules(10);
            hero->setTarget(nullptr, vector3(-2.0f, 0.9f, 0.0f));
            for (int index : POWERS)
                if (!hero->getPower(index)->isRunning())
                    hero->getPower(index)->start();
        }
        double start = cpuMilliseconds();
        clock->Trigger();
        level->trigger(clock->GetTime(), frameTime, i);
        times.push_back(cpuMilliseconds() - start);
    }
    game->close();
    engine->finish();
    std::sort(times.begin(), times.end());
    return times[size_t(frames / 2)];
}

}  // namespace

int main()
{
    std::string home = prepareHome();
    const double without = medianFrame(false);
    const double with = medianFrame(true);
    std::filesystem::remove_all(home);
    printf("median_frame_without_powers: %.4f ms\n", without);
    printf("median_frame_with_powers: %.4f ms\n", with);
    return 0;
}
