/*
 * Gives Lua scripts their global functions for creating, finding, selecting, deleting and calling
 * engine objects, for printing and for path assigns. The functions read their arguments from the
 * Lua stack, let the kernel or file server do the work and push any result, with objects going
 * back as handles. Bad arguments surface as Lua errors, which end the function on the spot.
 */
#include "script/nluabinding.h"
#include "script/nluahandle.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <lua.hpp>

// No C++ object with a destructor may be alive where a Lua error is raised
// (see nluahandle.cc).

namespace {

// Path or handle at idx; raises a Lua error when there is no such object.
nRoot* checkObject(lua_State* L, int idx, const char* fn)
{
    // Tests the exact type, so a number is not taken for a path.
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

int luaNew(lua_State* L)
{
    const char* className = luaL_checkstring(L, 1);
    const char* path = luaL_checkstring(L, 2);
    nRoot* obj = nKernelServer::Instance()->New(className, path);
    if (!obj)
        return luaL_error(L, "new: can't create '%s' of class '%s'", path, className);
    nLuaHandle::Push(L, obj);
    return 1;
}

int luaLookup(lua_State* L)
{
    // A missing object comes back as nil, since Push turns null into nil; sel and delete raise an
    // error instead.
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
    // Compares pointers, so the root is caught whether it was named by path or by handle.
    if (obj == nKernelServer::Instance()->GetRoot())
        return luaL_error(L, "delete: can't delete the root object");
    obj->Release();
    return 0;
}

int luaCall(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    // Inputs start at stack index 2, behind the command's name: call('x', 1, 2) passes 1 and 2 to
    // x on the selected object.
    return nLuaHandle::InvokeByName(L, nKernelServer::Instance()->GetCwd(), name, 2);
}

int luaPuts(lua_State* L)
{
    // Printed through "%s" so that a percent sign in the text comes out as it stands.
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

const luaL_Reg vocabulary[] = {
    {"new", luaNew},       {"lookup", luaLookup}, {"exists", luaExists},       {"sel", luaSel},
    {"psel", luaPsel},     {"delete", luaDelete}, {"call", luaCall},           {"puts", luaPuts},
    {"setassign", luaSetAssign}, {"getassign", luaGetAssign}, {nullptr, nullptr},
};

}  // namespace

void nLuaBinding::Register(lua_State* L)
{
    // The null name that closes the table ends the loop.
    for (const luaL_Reg* entry = vocabulary; entry->name; entry++)
        lua_register(L, entry->name, entry->func);
}
