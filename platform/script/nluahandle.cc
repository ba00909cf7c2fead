#include "script/nluahandle.h"
#include "script/nscriptserver.h"
#include "kernel/ncmd.h"
#include <lua.hpp>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

// Lua errors unwind with longjmp, so no C++ object with a destructor may be
// alive in a frame that raises one: messages are pushed first and raised
// once everything is cleaned up. C++ exceptions, the other way round, are
// turned into Lua errors before they reach Lua's frames.

namespace {

typedef nRef<nRoot> Handle;

// One command of one class. Its nCmd is kept for the next call, so a call
// allocates nothing; a nested call of the same command takes a fresh one.
struct CmdSlot
{
    const nCmdProto* proto;
    nCmd* idle;
    const void* meta;  // the class's handle metatable, kept alive as an upvalue
    // The last handle found to be of the class, while no handle was collected since.
    const void* checked;
    unsigned checkedAt;
};

// Counts collected handles: a handle's memory is only reused after its __gc,
// so a receiver checked before the count last moved is still the same handle.
std::atomic<unsigned> handlesCollected{0};

const char* const HandleMarker = "__nhandle";
const char* const SharedKey = "nLuaHandle.shared";

int handleGc(lua_State* L)
{
    handlesCollected++;
    static_cast<Handle*>(lua_touserdata(L, 1))->~Handle();
    return 0;
}

int handleEq(lua_State* L)
{
    nLuaHandle::State a, b;
    nRoot* x = nLuaHandle::To(L, 1, a);
    nRoot* y = nLuaHandle::To(L, 2, b);
    lua_pushboolean(L, x && x == y);
    return 1;
}

int handleToString(lua_State* L)
{
    nLuaHandle::State state;
    nRoot* obj = nLuaHandle::To(L, 1, state);
    if (!obj) {
        lua_pushliteral(L, "handle (object is gone)");
        return 1;
    }
    {
        nString name = obj->GetFullName();
        lua_pushlstring(L, name.Get(), size_t(name.Length()));
    }
    lua_pushfstring(L, "handle %s (%s)", lua_tostring(L, -1), obj->GetClass()->GetName());
    return 1;
}

int slotGc(lua_State* L)
{
    delete static_cast<CmdSlot*>(lua_touserdata(L, 1))->idle;
    return 0;
}

// The table of what all handle metatables share.
void pushShared(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, SharedKey);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 4);
    lua_pushcfunction(L, handleEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, handleGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, handleToString);
    lua_setfield(L, -2, "__tostring");
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, slotGc);
    lua_setfield(L, -2, "__gc");
    lua_setfield(L, -2, "slotmeta");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, SharedKey);
}

void pushDescription(lua_State* L, int idx, nArg::Type expected)
{
    nLuaHandle::State state;
    switch (lua_type(L, idx)) {
    case LUA_TNIL: lua_pushliteral(L, "nil"); break;
    case LUA_TBOOLEAN: lua_pushliteral(L, "a boolean"); break;
    case LUA_TNUMBER:
        if (expected == nArg::Int)
            lua_pushliteral(L, "out of the int range");
        else
            lua_pushliteral(L, "a number");
        break;
    case LUA_TSTRING:
        if (strlen(lua_tostring(L, idx)) != lua_objlen(L, idx))
            lua_pushliteral(L, "a string with a NUL byte");
        else
            lua_pushliteral(L, "a string");
        break;
    case LUA_TTABLE: lua_pushliteral(L, "a table"); break;
    case LUA_TFUNCTION: lua_pushliteral(L, "a function"); break;
    case LUA_TUSERDATA:
        nLuaHandle::To(L, idx, state);
        if (state == nLuaHandle::Dead)
            lua_pushliteral(L, "a handle whose object is gone");
        else if (state == nLuaHandle::Alive)
            lua_pushliteral(L, "a handle");
        else
            lua_pushliteral(L, "a userdata");
        break;
    default: lua_pushstring(L, luaL_typename(L, idx)); break;
    }
}

// Pushes "where: class: cmd expects (letters)" and the text after it.
[[gnu::cold]] void pushError(lua_State* L, nRoot* obj, const nCmdProto* proto, const char* what)
{
    luaL_where(L, 1);
    {
        nString text = nScriptServer::CmdExpectation(obj, proto);
        lua_pushlstring(L, text.Get(), size_t(text.Length()));
    }
    lua_pushstring(L, what);
    lua_concat(L, 3);
}

[[gnu::cold]] void pushCountError(lua_State* L, nRoot* obj, const nCmdProto* proto, int given)
{
    lua_pushfstring(L, ", got %d argument%s", given, given == 1 ? "" : "s");
    pushError(L, obj, proto, lua_tostring(L, -1));
    lua_remove(L, -2);
}

[[gnu::cold]] void pushArgError(lua_State* L, nRoot* obj, const nCmdProto* proto, int i, int idx)
{
    lua_pushfstring(L, ", argument %d is ", i + 1);
    pushDescription(L, idx, proto->GetInType(i));
    lua_concat(L, 2);
    pushError(L, obj, proto, lua_tostring(L, -1));
    lua_remove(L, -2);
}

[[gnu::cold]] void pushFailure(lua_State* L, const nCmdProto* proto, const char* what)
{
    luaL_where(L, 1);
    lua_pushfstring(L, "%s failed: %s", proto->GetName().c_str(), what);
    lua_concat(L, 2);
}

bool convert(lua_State* L, int idx, nArg::Type type, nArg* arg)
{
    int luaType = lua_type(L, idx);
    switch (type) {
    case nArg::Int: {
        if (luaType != LUA_TNUMBER)
            return false;
        // the conversion truncates toward zero; the bounds keep it in range
        lua_Number d = lua_tonumber(L, idx);
        if (!(d > INT_MIN - 1.0 && d < INT_MAX + 1.0))
            return false;
        arg->SetI(int(d));
        return true;
    }
    case nArg::Float:
        if (luaType != LUA_TNUMBER)
            return false;
        arg->SetF(float(lua_tonumber(L, idx)));
        return true;
    case nArg::String: {
        if (luaType != LUA_TSTRING)
            return false;
        // a NUL byte would cut the text short, changing what a path names
        size_t length;
        const char* text = lua_tolstring(L, idx, &length);
        if (strlen(text) != length)
            return false;
        arg->SetS(text);
        return true;
    }
    case nArg::Bool:
        if (luaType != LUA_TBOOLEAN)
            return false;
        arg->SetB(lua_toboolean(L, idx) != 0);
        return true;
    case nArg::Object: {
        if (luaType == LUA_TNIL) {
            arg->SetO(nullptr);
            return true;
        }
        nLuaHandle::State state;
        nRoot* obj = nLuaHandle::To(L, idx, state);
        arg->SetO(obj);
        return state == nLuaHandle::Alive;
    }
    default:
        return false;
    }
}

void pushOutput(lua_State* L, const nArg* arg)
{
    switch (arg->GetType()) {
    case nArg::Int: lua_pushinteger(L, arg->GetI()); break;
    case nArg::Float: lua_pushnumber(L, arg->GetF()); break;
    case nArg::String: lua_pushstring(L, arg->GetS()); break;
    case nArg::Bool: lua_pushboolean(L, arg->GetB()); break;
    case nArg::Object: nLuaHandle::Push(L, static_cast<nRoot*>(arg->GetO())); break;
    default: lua_pushnil(L); break;
    }
}

// The outputs' count, or -1 with the error message pushed.
int execute(lua_State* L, nRoot* obj, const nCmdProto* proto, int first, nCmd* cmd)
{
    nCmdHandler handler = proto->GetHandler();
    int inputs = proto->GetNumInArgs();
    int outputs = proto->GetNumOutArgs();
    // a C function starts with LUA_MINSTACK free slots
    if (!handler || (outputs > LUA_MINSTACK / 2 && !lua_checkstack(L, outputs + LUA_MINSTACK))) {
        pushError(L, obj, proto, ", but can't be run");
        return -1;
    }
    int given = lua_gettop(L) - first + 1;
    if (given != inputs) {
        pushCountError(L, obj, proto, given);
        return -1;
    }
    for (int i = 0; i < inputs; i++) {
        if (!convert(L, first + i, proto->GetInType(i), cmd->GetInArg(i))) {
            pushArgError(L, obj, proto, i, first + i);
            return -1;
        }
    }
    for (int i = 0; i < outputs; i++)
        cmd->GetOutArg(i)->Reset(proto->GetOutType(i));
    cmd->Rewind();
    // the handler may run Lua again, or even kill obj: obj is not touched
    // after it. A fatal error trapped by a caller must not unwind through Lua.
    try {
        handler(obj, cmd);
    } catch (const std::exception& e) {
        pushFailure(L, proto, e.what());
        return -1;
    }
    cmd->Rewind();
    for (int i = 0; i < outputs; i++)
        pushOutput(L, cmd->GetOutArg(i));
    return outputs;
}

int runSlotCmd(lua_State* L, nRoot* obj, CmdSlot* slot)
{
    nCmd* cmd = slot->idle;
    slot->idle = nullptr;
    if (!cmd)
        cmd = new nCmd(slot->proto);
    int count = execute(L, obj, slot->proto, 2, cmd);
    if (slot->idle)
        delete cmd;
    else
        slot->idle = cmd;
    return count < 0 ? lua_error(L) : count;
}

// The method closure: upvalues are its slot and its class's metatable.
int slotCall(lua_State* L)
{
    CmdSlot* slot = static_cast<CmdSlot*>(lua_touserdata(L, lua_upvalueindex(1)));
    void* receiver = lua_touserdata(L, 1);
    bool ownClass = receiver && receiver == slot->checked && slot->checkedAt == handlesCollected &&
                    lua_type(L, 1) == LUA_TUSERDATA;
    if (!ownClass && lua_getmetatable(L, 1)) {
        ownClass = lua_topointer(L, -1) == slot->meta;
        lua_pop(L, 1);
        slot->checked = ownClass ? receiver : nullptr;
        slot->checkedAt = handlesCollected;
    }
    if (ownClass) {
        nRoot* obj = static_cast<Handle*>(receiver)->get_unsafe();
        if (!obj)
            return luaL_error(L, "object is gone");
        return runSlotCmd(L, obj, slot);
    }
    // h1.cmd(h2, ...) or a call without a handle
    const char* name = slot->proto->GetName().c_str();
    nLuaHandle::State state;
    nRoot* obj = nLuaHandle::To(L, 1, state);
    if (state == nLuaHandle::NotAHandle)
        return luaL_error(L, "%s must be called on a handle: handle:%s(...)", name, name);
    if (state == nLuaHandle::Dead)
        return luaL_error(L, "object is gone");
    return nLuaHandle::InvokeByName(L, obj, name, 2);
}

// __index of a class's method table: makes the method closure on first use.
int resolveCmd(lua_State* L)
{
    nClass* cl = static_cast<nClass*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (lua_type(L, 2) != LUA_TSTRING)
        return 0;
    const char* name = lua_tostring(L, 2);
    const nCmdProto* proto = cl->FindCmdByName(name);
    if (!proto)
        return luaL_error(L, "%s: no command '%s'", cl->GetName(), name);
    CmdSlot* slot = static_cast<CmdSlot*>(lua_newuserdata(L, sizeof(CmdSlot)));
    slot->proto = proto;
    slot->idle = nullptr;
    slot->meta = lua_topointer(L, lua_upvalueindex(2));
    slot->checked = nullptr;
    slot->checkedAt = 0;
    pushShared(L);
    lua_getfield(L, -1, "slotmeta");
    lua_setmetatable(L, -3);
    lua_pop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushcclosure(L, slotCall, 2);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 1);
    return 1;
}

// The metatable of the class's handles, made on first use.
void pushClassMeta(lua_State* L, nClass* cl)
{
    lua_pushlightuserdata(L, cl);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    pushShared(L);
    lua_createtable(L, 0, 5);
    for (const char* key : {"__eq", "__gc", "__tostring"}) {
        lua_getfield(L, -2, key);
        lua_setfield(L, -2, key);
    }
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, HandleMarker);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushlightuserdata(L, cl);
    lua_pushvalue(L, -4);
    lua_pushcclosure(L, resolveCmd, 2);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, cl);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_remove(L, -2);
}

}  // namespace

void nLuaHandle::Push(lua_State* L, nRoot* obj)
{
    if (!obj || !obj->GetClass()) {
        lua_pushnil(L);
        return;
    }
    // the metatable first: once the reference is linked into the object,
    // nothing may fail before its __gc is in place
    pushClassMeta(L, obj->GetClass());
    void* mem = lua_newuserdata(L, sizeof(Handle));
    new (mem) Handle(obj);
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

nRoot* nLuaHandle::To(lua_State* L, int idx, State& state)
{
    state = NotAHandle;
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx))
        return nullptr;
    lua_pushstring(L, HandleMarker);
    lua_rawget(L, -2);
    bool isHandle = lua_toboolean(L, -1);
    lua_pop(L, 2);
    if (!isHandle)
        return nullptr;
    nRoot* obj = static_cast<Handle*>(lua_touserdata(L, idx))->get_unsafe();
    state = obj ? Alive : Dead;
    return obj;
}

int nLuaHandle::Invoke(lua_State* L, nRoot* obj, const nCmdProto* proto, int first)
{
    nCmd* cmd = new nCmd(proto);
    int count = execute(L, obj, proto, first, cmd);
    delete cmd;
    return count < 0 ? lua_error(L) : count;
}

int nLuaHandle::InvokeByName(lua_State* L, nRoot* obj, const char* name, int first)
{
    const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    if (!proto)
        return luaL_error(L, "%s: no command '%s'", obj->GetClass()->GetName(), name);
    return Invoke(L, obj, proto, first);
}
