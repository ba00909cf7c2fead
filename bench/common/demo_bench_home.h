#ifndef DEMO_BENCH_HOME_H
#define DEMO_BENCH_HOME_H
// What the benchmarks that run the demo headless share: a copy of the
// assembled demo as "home:", the headless engine settings and a fixed clock,
// opening a level, and the process's CPU time of a level frame.
#include "ZRV_Engine.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "kernel/ntimeserver.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

inline double cpuMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

// Points the engine at a home folder, with its log there and no window,
// sound device or dialogue boxes.
inline void exportHeadless(const std::string& dir)
{
    setenv("ZRV_HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    setenv("ZRV_LOG", (dir + "/zorvan.log").c_str(), 1);
    setenv("ZRV_VIDEO", "null", 1);
    setenv("ZRV_AUDIO", "null", 1);
    setenv("ZRV_DIALOGS", "0", 1);
}

// Copies the demo to a new folder below /tmp and points the engine at it,
// on a fixed clock; returns the folder, where a benchmark may add levels of
// its own.
inline std::string copyDemoHome()
{
    char templ[] = "/tmp/zrv_bench_XXXXXX";
    std::string dir = mkdtemp(templ);
    std::filesystem::copy(ZRV_DEMO_TREE, dir, std::filesystem::copy_options::recursive);
    exportHeadless(dir);
    setenv("ZRV_TIMESTEP", "0.016", 1);
    return dir;
}

// Opens a level of the booted engine; a benchmark whose level does not open
// stops, naming it and the log.
inline ZRV_Level* openLevel(ZRV_Engine& engine, const char* file, const char* bench)
{
    ZRV_Game* game = engine.findGame();
    game->setActiveLevel(ZRV_DT_String(file));
    if (!game->open() || !game->switchLevel()) {
        fprintf(stderr, "%s: '%s' did not open (log: %s)\n", bench, file, getenv("ZRV_LOG"));
        exit(1);
    }
    return game->getActiveLevel();
}

// Runs one level frame on the engine's clock, which the frames drive (so
// animations and their events follow it); returns its CPU milliseconds.
inline double timedFrame(ZRV_Level* level, double frameTime, int frame)
{
    const double start = cpuMilliseconds();
    nTimeServer* clock = nTimeServer::Instance();
    clock->Trigger();
    level->trigger(clock->GetTime(), frameTime, frame);
    return cpuMilliseconds() - start;
}

#endif
