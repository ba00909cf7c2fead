// A script command called from Lua (`handle:add(i, 2)`) against a bare Lua
// C function doing the same work, in one Lua state.
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "script/nluabinding.h"
#include "script/nluahandle.h"
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <cstdio>
#include <map>
#include <string>

namespace {

const int CallsPerIteration = 1000;
lua_State* L = nullptr;

void n_add(void*, nCmd* cmd)
{
    int a = cmd->In()->GetI();
    cmd->Out()->SetI(a + cmd->In()->GetI());
}

bool adder_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("BenchAdder");
    cl->SetInstanceSize(sizeof(nRoot));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("i_add_ii", MAKE_FOURCC('A', 'D', 'D', '_'), n_add);
    cl->EndCmds();
    return true;
}

int cadd(lua_State* L)
{
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}

void runLoop(benchmark::State& state, const char* loop)
{
    for (auto _ : state) {
        lua_getglobal(L, loop);
        lua_pushinteger(L, CallsPerIteration);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * CallsPerIteration);
}

void BM_ScriptCommand(benchmark::State& state) { runLoop(state, "cmdloop"); }
void BM_CFunction(benchmark::State& state) { runLoop(state, "cfnloop"); }
BENCHMARK(BM_ScriptCommand);
BENCHMARK(BM_CFunction);

// Keeps each benchmark's time per iteration for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> nsPerIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    nKernelServer ks;
    ks.AddModule("benchadder", adder_init, n_new_object<nRoot>);
    L = luaL_newstate();
    luaL_openlibs(L);
    nLuaBinding::Register(L);
    lua_register(L, "cadd", cadd);
    nLuaHandle::Push(L, ks.New("benchadder", "/adder"));
    lua_setglobal(L, "adder");
    luaL_dostring(L, "function cmdloop(n) local h, s = adder, 0 for i = 1, n do s = s + h:add(i, 2) end return s end\n"
                     "function cfnloop(n) local f, s = cadd, 0 for i = 1, n do s = s + f(i, 2) end return s end\n");

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    lua_close(L);

    double cmd = reporter.nsPerIteration["BM_ScriptCommand"] / CallsPerIteration;
    double cfn = reporter.nsPerIteration["BM_CFunction"] / CallsPerIteration;
    if (cmd <= 0 || cfn <= 0)
        return 1;
    printf("script command: %.1f ns per call, %.2f million calls/s\n", cmd, 1e3 / cmd);
    printf("C function: %.1f ns per call, %.2f million calls/s\n", cfn, 1e3 / cfn);
    printf("cmd_vs_cfunction: %.2f x\n", cmd / cfn);
    return 0;
}
