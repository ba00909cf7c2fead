#ifndef DEMO_BENCH_HOME_H
#define DEMO_BENCH_HOME_H
// What the benchmarks that run the demo headless share: a copy of the
// assembled demo as "home:", the headless engine settings and a fixed clock,
// and the process's CPU time.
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

// Copies the demo to a new folder below /tmp and points the engine at it;
// returns the folder, where a benchmark may add levels of its own.
inline std::string copyDemoHome()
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

#endif
