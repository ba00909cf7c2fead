#include "script/nluaserver.h"
#include "script/nluabinding.h"
#include "script/nkeepalive.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <lua.hpp>
#include <cstring>

namespace {

int onPanic(lua_State* L)
{
    n_printf("nLuaServer: panic: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    return 0;
}

}  // namespace

nLuaServer::nLuaServer()
{
    L = luaL_newstate();
    if (!L) {
        n_printf("nLuaServer: can't create the Lua state\n");
        return;
    }
    lua_atpanic(L, onPanic);
    luaL_openlibs(L);
    nLuaBinding::Register(L);
    usable = true;
}

nLuaServer::~nLuaServer()
{
    if (L)
        lua_close(L);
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

bool nLuaServer::Execute(int loadStatus, nString& result)
{
    int status = loadStatus ? loadStatus : lua_pcall(L, 0, 1, 0);
    if (status == LUA_ERRMEM)
        usable = false;
    const char* text = lua_tostring(L, -1);
    if (status) {
        result = text ? text : "(error object is not a string)";
        n_printf("nLuaServer: %s\n", result.Get());
    } else {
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
    return Execute(luaL_loadbuffer(L, text, strlen(text), text), result);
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
    std::string chunkName = std::string("@") + file;
    return Execute(luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()), result);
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
    return Execute(0, result);
}

bool nLuaServer::RunObjectFile(const std::string& text, const char* file,
                               nCreatedObjects& created, nString& result)
{
    if (!usable) {
        result = "the Lua state is not usable";
        return false;
    }
    nKeepAlive keep(this);
    int top = lua_gettop(L);
    nCreatedObjects** tracker = nLuaBinding::PushRestrictedEnv(L, &created);
    std::string chunkName = std::string("@") + file;
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status == 0) {
        lua_pushvalue(L, -2);
        lua_setfenv(L, -2);
        status = lua_pcall(L, 0, 0, 0);
    }
    if (status == LUA_ERRMEM)
        usable = false;
    if (status) {
        const char* error = lua_tostring(L, -1);
        result = error ? error : "(error object is not a string)";
    }
    nLuaBinding::EndRestricted(tracker);
    lua_settop(L, top);
    return status == 0;
}
