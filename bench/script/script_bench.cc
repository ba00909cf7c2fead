// A script command called from Lua (`handle:add(i, 2)`) against a bare Lua
// C function doing the same work, in one Lua state. The two loops take
// turns, so a busy machine slows both alike.
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "script/nluabinding.h"
#include "script/nluahandle.h"
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <chrono>
#include <cstdio>

namespace {

// The clock reads, the global lookup and the lua_pcall of a loop are spread over this many calls,
// so they hardly show in the time per call.
const int CallsPerLoop = 1000;
lua_State* L = nullptr;

struct Totals
{
    double commandNs = 0;
    double functionNs = 0;
    double calls = 0;
} totals;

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

// Checks and fetches two integers and pushes their sum, the same work as n_add without the command
// layer. The returned 1 is the number of results on the stack.
int cadd(lua_State* L)
{
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}

// Nanoseconds of one loop of CallsPerLoop calls.
double timeLoop(const char* loop)
{
    auto start = std::chrono::steady_clock::now();
    lua_getglobal(L, loop);
    lua_pushinteger(L, CallsPerLoop);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::exit(1);
    }
    // For 1000 calls either loop returns the sum of i + 2, which is 500500 + 2000 = 502500. Using
    // it keeps the result alive.
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    // Takes the result off again, so the stack does not grow from one loop to the next.
    lua_pop(L, 1);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_CommandAndFunctionInTurn(benchmark::State& state)
{
    for (auto _ : state) {
        totals.commandNs += timeLoop("cmdloop");
        totals.functionNs += timeLoop("cfnloop");
        totals.calls += CallsPerLoop;
    }
    // Each iteration runs both loops, hence 2000 items.
    state.SetItemsProcessed(state.iterations() * CallsPerLoop * 2);
}
BENCHMARK(BM_CommandAndFunctionInTurn)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    nKernelServer ks;
    ks.AddModule("benchadder", adder_init, n_new_object<nRoot>);
    L = luaL_newstate();
    luaL_openlibs(L);
    nLuaBinding::Register(L);
    lua_register(L, "cadd", cadd);
    // Push leaves the handle on top of the stack, where lua_setglobal takes it as the value of
    // adder.
    nLuaHandle::Push(L, ks.New("benchadder", "/adder"));
    lua_setglobal(L, "adder");
    // Both loops copy their global into a local first, so no global lookup is timed per call. The
    // method lookup of h:add stays inside the loop and counts as part of the command's cost.
    luaL_dostring(L, "function cmdloop(n) local h, s = adder, 0 for i = 1, n do s = s + h:add(i, 2) end return s end\n"
                     "function cfnloop(n) local f, s = cadd, 0 for i = 1, n do s = s + f(i, 2) end return s end\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lua_close(L);
    // No calls are counted when a filter skips the benchmark; stop before dividing by zero.
    if (totals.calls == 0)
        return 1;

    double command = totals.commandNs / totals.calls;
    double function = totals.functionNs / totals.calls;
    // 1e3 / ns gives million calls per second: 250 ns per call is 4 million.
    printf("script command handle:add(i, 2): %.1f ns per call, %.2f million calls/s\n", command, 1e3 / command);
    printf("Lua C function add(i, 2): %.1f ns per call, %.2f million calls/s\n", function, 1e3 / function);
    printf("cmd_vs_cfunction: %.2f x\n", command / function);
    return 0;
}
