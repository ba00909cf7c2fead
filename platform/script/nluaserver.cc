/*
 * Runs Lua code from text, files or single calls in one Lua state with limits on memory and
 * instructions. The run methods put a function and its arguments on the Lua stack, and Execute
 * makes the protected call, turns the outcome into result text and pops it. The allocator receives
 * the server as its user data, and the instruction hook finds the server again through it. While a
 * script runs the server holds a reference to itself, as the script may delete it.
 */
#include "script/nluaserver.h"
#include "script/nluabinding.h"
#include "script/nscriptcall.h"
#include "script/nkeepalive.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <lua.hpp>
#include <cstdlib>
#include <cstring>

namespace {

const int HookInterval = 1000;

// Lua calls this for an error outside a protected call and ends the process once it returns. The
// error value may not be a string, hence the fallback.
int onPanic(lua_State* L)
{
    n_printf("nLuaServer: panic: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    return 0;
}

// Removes the named fields of the global table `lib` (or globals, when null).
void removeFields(lua_State* L, const char* lib, std::initializer_list<const char*> names)
{
    if (lib)
        lua_getglobal(L, lib);
    else
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (const char* name : names) {
        lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

}  // namespace

nLuaServer::nLuaServer()
{
    L = lua_newstate(Allocate, this);
    if (!L) {
        n_printf("nLuaServer: can't create the Lua state\n");
        return;
    }
    lua_atpanic(L, onPanic);
    OpenSafeLibraries();
    nLuaBinding::Register(L);
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, HookInterval);
    usable = true;
}

nLuaServer::~nLuaServer()
{
    if (L)
        lua_close(L);
}

// Nothing that reaches the operating system beyond the clock: no io, no
// package or require, no debug, no way to load code from text or files.
void nLuaServer::OpenSafeLibraries()
{
    static const luaL_Reg libraries[] = {
        {"", luaopen_base}, {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math}, {LUA_OSLIBNAME, luaopen_os},
    };
    for (const luaL_Reg& lib : libraries) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    // Removal comes after the opening, which would set the fields again.
    removeFields(L, nullptr, {"load", "loadstring", "dofile", "loadfile", "require", "module"});
    removeFields(L, LUA_OSLIBNAME, {"execute", "remove", "rename", "exit", "getenv", "tmpname", "setlocale"});
    removeFields(L, LUA_STRLIBNAME, {"dump"});
}

void* nLuaServer::Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    auto* self = static_cast<nLuaServer*>(ud);
    if (newSize == 0) {
        free(ptr);
        self->memoryUsed -= oldSize;
        return nullptr;
    }
    // Only growth can hit the limit, since Lua assumes that shrinking a block never fails. With
    // 100 bytes in use, growing a block from 40 to 60 checks 120.
    if (newSize > oldSize && self->memoryUsed - oldSize + newSize > MemoryLimit)
        return nullptr;
    void* block = realloc(ptr, newSize);
    // When realloc fails the old block still stands, so the count stays.
    if (block)
        self->memoryUsed = self->memoryUsed - oldSize + newSize;
    return block;
}

void nLuaServer::CountInstructions(lua_State* L, lua_Debug*)
{
    void* ud;
    lua_getallocf(L, &ud);
    auto* self = static_cast<nLuaServer*>(ud);
    // The count moves in whole intervals, so a script can overrun the limit by up to one interval
    // before it is stopped.
    self->instructions += HookInterval;
    if (self->instructions <= InstructionLimit)
        return;
    // from now on every instruction fails, so a pcall can't catch the stop
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
    luaL_where(L, 0);
    lua_pushfstring(L, "stopped after more than %d instructions", int(InstructionLimit));
    lua_concat(L, 2);
    lua_error(L);
}

bool nLuaServer::Trigger()
{
    return usable;
}

bool nLuaServer::Fail(nString& result)
{
    result = "the Lua state is not usable";
    n_printf("nLuaServer: %s\n", result.Get());
    return false;
}

// Expects on top of the stack the function with its arguments or, with a nonzero loadStatus, the
// error message, and pops it all.
bool nLuaServer::Execute(int loadStatus, int args, const char* name, nString& result)
{
    nFileServer2::ScriptScope scope;
    // Only the outermost run resets the count, so runs started from within a script share its
    // limit.
    if (runDepth++ == 0)
        instructions = 0;
    // A failed load leaves its message where a failed call would, so the same code reports both.
    int status = loadStatus ? loadStatus : lua_pcall(L, args, 1, 0);
    // The hook returns to its normal interval only when the outermost run ends; doing so in a
    // nested run would let the stopped script go on for a while.
    if (--runDepth == 0 && instructions > InstructionLimit)
        lua_sethook(L, CountInstructions, LUA_MASKCOUNT, HookInterval);
    const char* text = lua_tostring(L, -1);
    if (status == LUA_ERRMEM) {
        result.Format("%s: out of memory (the scripts may use %u MB)", name, unsigned(MemoryLimit >> 20));
        n_printf("nLuaServer: %s\n", result.Get());
        lua_pop(L, 1);
        // With the error popped, a full collection frees what the failed run left behind.
        lua_gc(L, LUA_GCCOLLECT, 0);
        return false;
    }
    if (status) {
        result = text ? text : "(error object is not a string)";
        n_printf("nLuaServer: %s\n", result.Get());
    } else {
        // Strings and numbers become the result, so 'return 42' gives "42"; nil, booleans and
        // tables give an empty one.
        result = (text && lua_type(L, -1) != LUA_TBOOLEAN) ? text : "";
    }
    lua_pop(L, 1);
    return status == 0;
}

bool nLuaServer::Run(const char* text, nString& result)
{
    if (!usable)
        return Fail(result);
    nKeepAlive keep(this);
    return Execute(luaL_loadbuffer(L, text, strlen(text), text), 0, text, result);
}

bool nLuaServer::RunScript(const char* file, nString& result)
{
    if (!usable)
        return Fail(result);
    nKeepAlive keep(this);
    std::string text;
    if (!nFileServer2::Instance()->ReadFile(file, text)) {
        result.Format("can't read '%s'", file);
        n_printf("nLuaServer: %s\n", result.Get());
        return false;
    }
    // The '@' tells Lua that the chunk name is a file name, which its messages then show with the
    // line.
    std::string chunkName = std::string("@") + file;
    return Execute(luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()), 0, file, result);
}

bool nLuaServer::RunFunction(const char* name, nString& result)
{
    if (!usable)
        return Fail(result);
    nKeepAlive keep(this);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        result.Format("no function '%s'", name);
        n_printf("nLuaServer: no function '%s'\n", name);
        return false;
    }
    return Execute(0, 0, name, result);
}

// A refused call comes back every frame: its log line is written once.
bool nLuaServer::Refuse(const nString& result)
{
    // insert reports true only the first time, so an equal text is not logged again.
    if (refusalsLogged.insert(result.Std()).second)
        n_printf("nLuaServer: %s\n", result.Get());
    return false;
}

bool nLuaServer::RunCall(const char* text, nString& result)
{
    if (!usable)
        return Fail(result);
    nScriptStatement call;
    std::string reason;
    if (!nScriptCall::Parse(text, call, reason)) {
        result.Format("refused '%s': not a call of a function by name with literal arguments: %s", text,
                      reason.c_str());
        return Refuse(result);
    }
    nKeepAlive keep(this);
    lua_getglobal(L, call.name.c_str());
    // Only functions written in Lua pass; C functions such as the global delete are refused as the
    // function to call.
    if (!lua_isfunction(L, -1) || lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        result.Format("refused '%s': '%s' is not a function of the game's scripts", text, call.name.c_str());
        return Refuse(result);
    }
    // A C caller is assured of only LUA_MINSTACK slots, so a long argument list needs room made
    // first.
    if (!lua_checkstack(L, int(call.args.size()) + LUA_MINSTACK)) {
        lua_pop(L, 1);
        result.Format("refused '%s': too many arguments", text);
        return Refuse(result);
    }
    for (const nScriptValue& arg : call.args) {
        switch (arg.kind) {
        case nScriptValue::Bool: lua_pushboolean(L, arg.b); break;
        case nScriptValue::Number: lua_pushnumber(L, arg.number); break;
        case nScriptValue::String: lua_pushlstring(L, arg.text.data(), arg.text.size()); break;
        default: lua_pushnil(L); break;
        }
    }
    return Execute(0, int(call.args.size()), text, result);
}
