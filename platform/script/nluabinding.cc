#include "script/nluabinding.h"
#include "script/nluahandle.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <lua.hpp>

// No C++ object with a destructor may be alive where a Lua error is raised
// (see nluahandle.cc).

namespace {

const char* const VocabularyKey = "nLuaBinding.vocabulary";

// Path or handle at idx; raises a Lua error when there is no such object.
nRoot* checkObject(lua_State* L, int idx, const char* fn)
{
    if (lua_type(L, idx) == LUA_TSTRING) {
        const char* path = lua_tostring(L, idx);
        nRoot* obj = nKernelServer::Instance()->Lookup(path);
        if (!obj)
            luaL_error(L, "%s: no object '%s'", fn, path);
        return obj;
    }
    nLuaHandle::State state;
    nRoot* obj = nLuaHandle::To(L, idx, state);
    if (state == nLuaHandle::Dead)
        luaL_error(L, "object is gone");
    if (!obj)
        luaL_error(L, "%s expects a path or a handle", fn);
    return obj;
}

// Upvalue 1: a userdata holding the list of created objects, or null.
int luaNew(lua_State* L)
{
    const char* className = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    nRoot* obj = nKernelServer::Instance()->New(className, path);
    if (!obj)
        return luaL_error(L, "new: can't create '%s' of class '%s'", path, className);
    auto tracker = static_cast<nCreatedObjects**>(lua_touserdata(L, lua_upvalueindex(1)));
    if (*tracker)
        (*tracker)->emplace_back(obj);
    nLuaHandle::Push(L, obj);
    return 1;
}

int luaLookup(lua_State* L)
{
    nLuaHandle::Push(L, nKernelServer::Instance()->Lookup(luaL_checkstring(L, 1)));
    return 1;
}

int luaExists(lua_State* L)
{
    lua_pushboolean(L, nKernelServer::Instance()->Lookup(luaL_checkstring(L, 1)) != nullptr);
    return 1;
}

int luaSel(lua_State* L)
{
    nRoot* obj = checkObject(L, 1, "sel");
    nKernelServer::Instance()->SetCwd(obj);
    nLuaHandle::Push(L, obj);
    return 1;
}

int luaPsel(lua_State* L)
{
    nLuaHandle::Push(L, nKernelServer::Instance()->GetCwd());
    return 1;
}

int luaDelete(lua_State* L)
{
    nRoot* obj = checkObject(L, 1, "delete");
    if (obj == nKernelServer::Instance()->GetRoot())
        return luaL_error(L, "delete: can't delete the root object");
    obj->Release();
    return 0;
}

int luaCall(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    return nLuaHandle::InvokeByName(L, nKernelServer::Instance()->GetCwd(), name, 2);
}

int luaPuts(lua_State* L)
{
    n_printf("%s", luaL_checkstring(L, 1));
    return 0;
}

int luaSetAssign(lua_State* L)
{
    nFileServer2::Instance()->SetAssign(luaL_checkstring(L, 1), luaL_checkstring(L, 2));
    return 0;
}

int luaGetAssign(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    {
        nString path = nFileServer2::Instance()->GetAssign(name);
        lua_pushlstring(L, path.Get(), size_t(path.Length()));
    }
    return 1;
}

const luaL_Reg objectVocabulary[] = {
    {"lookup", luaLookup}, {"exists", luaExists}, {"sel", luaSel}, {"psel", luaPsel},
    {"delete", luaDelete}, {"call", luaCall}, {"puts", luaPuts}, {nullptr, nullptr},
};

// A `new` that reports what it creates to *tracker; returns the tracker.
nCreatedObjects** pushNew(lua_State* L, nCreatedObjects* created)
{
    auto tracker = static_cast<nCreatedObjects**>(lua_newuserdata(L, sizeof(nCreatedObjects*)));
    *tracker = created;
    lua_pushcclosure(L, luaNew, 1);
    return tracker;
}

}  // namespace

void nLuaBinding::Register(lua_State* L)
{
    // the shared closures, copied into each restricted environment
    lua_newtable(L);
    luaL_register(L, nullptr, objectVocabulary);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, VocabularyKey);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
    lua_pop(L, 1);

    pushNew(L, nullptr);
    lua_setglobal(L, "new");
    lua_register(L, "setassign", luaSetAssign);
    lua_register(L, "getassign", luaGetAssign);
}

nCreatedObjects** nLuaBinding::PushRestrictedEnv(lua_State* L, nCreatedObjects* created)
{
    lua_newtable(L);
    lua_getfield(L, LUA_REGISTRYINDEX, VocabularyKey);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_settable(L, -5);
    }
    lua_pop(L, 1);
    nCreatedObjects** tracker = pushNew(L, created);
    lua_setfield(L, -2, "new");
    return tracker;
}
