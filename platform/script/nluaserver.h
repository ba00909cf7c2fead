#ifndef N_LUASERVER_H
#define N_LUASERVER_H
// The Lua 5.1 script server at "/sys/servers/script". Scripts see the
// object tree through the vocabulary of nLuaBinding and the safe parts of
// the standard library: no io, package, debug, no loading of code and no
// os but its clock. Files are reached only through the file server, whose
// paths from scripts stay inside the game's folders. A run that takes more
// than InstructionLimit instructions is stopped, and an allocation past
// MemoryLimit is a script error. Re-entrant: a command run from Lua may run
// Lua again; the instruction count is per outermost run.
#include "script/nscriptserver.h"
#include <cstddef>
#include <set>
#include <string>

struct lua_State;
struct lua_Debug;

class nLuaServer : public nScriptServer
{
public:
    static const long InstructionLimit = 20000000;
    static const size_t MemoryLimit = size_t(256) << 20;

    nLuaServer();

    bool Run(const char* text, nString& result) override;
    bool RunScript(const char* file, nString& result) override;
    bool RunFunction(const char* name, nString& result) override;
    // Only functions the game's scripts defined: the object vocabulary and
    // the library (delete, setassign, pcall, ...) are not reachable.
    bool RunCall(const char* text, nString& result) override;
    // True while the state is usable.
    bool Trigger() override;

protected:
    ~nLuaServer() override;

private:
    // Runs the chunk on the top of the stack (or takes the error of loading
    // it) and leaves the first result or the error text in `result`.
    bool Execute(int loadStatus, int args, const char* name, nString& result);
    bool Fail(nString& result);
    bool Refuse(const nString& result);
    static void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize);
    static void CountInstructions(lua_State* L, lua_Debug* ar);
    void OpenSafeLibraries();

    lua_State* L = nullptr;
    bool usable = false;
    size_t memoryUsed = 0;
    long instructions = 0;
    int runDepth = 0;
    std::set<std::string> refusalsLogged;
};

#endif
