// Loads a level of 10,000 creators (each a child with a prototype and a
// position) two ways in turn: through the persistence server, which reads
// the file as data, and by running the same text as Lua with the object
// vocabulary, as object files used to load. Both build the same tree.
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "script/nluabinding.h"
#include "script/nscriptpackage.h"
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// timeReader looks up crate9999, the last name this count gives, to check a load, so change the
// two together.
const int Creators = 10000;

// Fetches both strings and stores nothing, so a call costs only its dispatch and the passing of
// its arguments on either path. DoNotOptimize keeps the unused reads from being dropped.
void n_setparamstring(void*, nCmd* cmd)
{
    benchmark::DoNotOptimize(cmd->In()->GetS());
    benchmark::DoNotOptimize(cmd->In()->GetS());
}

void n_setparamvector3(void*, nCmd* cmd)
{
    benchmark::DoNotOptimize(cmd->In()->GetS());
    for (int i = 0; i < 3; i++)
        benchmark::DoNotOptimize(cmd->In()->GetF());
}

bool creator_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("BenchCreator");
    cl->SetInstanceSize(sizeof(nRoot));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letters after the last underscore are the arguments in the order the handler fetches
    // them: ss for two strings, sfff for a string and three floats. A handler and its signature
    // must change together.
    cl->AddCmd("v_setparamstring_ss", MAKE_FOURCC('S', 'P', 'S', '_'), n_setparamstring);
    cl->AddCmd("v_setparamvector3_sfff", MAKE_FOURCC('S', 'P', 'V', '3'), n_setparamvector3);
    cl->EndCmds();
    return true;
}

// Creator i stands at (i % 100 + 0.5, 0.25, i / 100 + 0.75): number 1234 becomes crate1234 at
// 34.5, 0.25, 12.75. Each entry ends with sel('..'), so the next one is made beside it and not
// inside it.
std::string levelText()
{
    std::string text = "-- $parser:nluaserver$ $class:nroot$ $end$\nnew('nroot', 'creators')\nsel('creators')\n";
    // An entry with a four-digit number takes about 200 characters. snprintf would cut a longer
    // one short without an error, so enlarge this when the template grows.
    char line[320];
    for (int i = 0; i < Creators; i++) {
        snprintf(line, sizeof line,
                 "    new('benchcreator', 'crate%d')\n    sel('crate%d')\n"
                 "        call('setparamstring', 'prototype', 'prototypes:crate.n2')\n"
                 "        call('setparamvector3', 'position', %d.5, 0.25, %d.75)\n    sel('..')\n",
                 i, i, i % 100, i / 100);
        text += line;
    }
    return text + "sel('..')\n-- $end$\n";
}

// Sums over every call of the benchmark function, including the trial runs the library makes to
// choose its iteration count; main divides them by rounds.
struct Totals
{
    double readerNs = 0;
    double luaNs = 0;
    int rounds = 0;
} totals;

std::string file;
std::string text;
lua_State* L = nullptr;

double timeReader()
{
    auto start = std::chrono::steady_clock::now();
    nRoot* level = nKernelServer::Instance()->LoadAs(file.c_str(), "/level");
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Checked after the clock has stopped. Finding the last creator shows that the file was read
    // to its end.
    if (!level || !nKernelServer::Instance()->Lookup("/level/creators/crate9999")) {
        fprintf(stderr, "the reader failed\n");
        std::exit(1);
    }
    level->Release();
    return ns;
}

double timeLua()
{
    auto start = std::chrono::steady_clock::now();
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* level = ks->New("nroot", "/level");
    // The script names its objects relative to the current directory, so the level has to be
    // current while it runs.
    ks->PushCwd(level);
    // The text is compiled anew each round, so parsing counts here as it does for the reader.
    if (luaL_loadbuffer(L, text.data(), text.size(), "level") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::exit(1);
    }
    ks->PopCwd();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    level->Release();
    // Collects this round's garbage outside the timed span, so that the next Lua round does not
    // pay for it.
    lua_gc(L, LUA_GCCOLLECT, 0);
    return ns;
}

void BM_ReaderAndLuaInTurn(benchmark::State& state)
{
    for (auto _ : state) {
        totals.readerNs += timeReader();
        totals.luaNs += timeLua();
        totals.rounds++;
    }
}
BENCHMARK(BM_ReaderAndLuaInTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    nKernelServer ks;
    nfilepackage();
    nscriptpackage();
    ks.AddModule("benchcreator", creator_init, n_new_object<nRoot>);
    char dir[] = "/tmp/zrv_objectfile_bench_XXXXXX";
    file = std::string(mkdtemp(dir)) + "/level.n2";
    text = levelText();
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the reader opens it.
    std::ofstream(file, std::ios::binary) << text;
    L = luaL_newstate();
    luaL_openlibs(L);
    nLuaBinding::Register(L);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lua_close(L);
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
    // A command-line filter that matches nothing leaves no rounds, and the averages below would
    // divide by zero.
    if (totals.rounds == 0)
        return 1;

    double reader = totals.readerNs / totals.rounds / 1e6;
    double lua = totals.luaNs / totals.rounds / 1e6;
    printf("object-file reader, %d creators: %.1f ms per level\n", Creators, reader);
    printf("the same text run as Lua: %.1f ms per level\n", lua);
    printf("lua_load_vs_reader: %.2f x\n", lua / reader);
    return 0;
}
