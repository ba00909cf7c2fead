#ifndef N_LUAHANDLE_H
#define N_LUAHANDLE_H
// Script handles: Lua userdata holding an engine reference to an object.
// Each class has its own metatable whose method table fills itself by
// name, so `handle:command(...)` is a table hit after the first call.
struct lua_State;
class nRoot;
class nCmdProto;

class nLuaHandle
{
public:
    enum State { NotAHandle, Dead, Alive };

    // Pushes a handle of obj, nil for null.
    static void Push(lua_State* L, nRoot* obj);
    // The object of the handle at idx; null unless state is Alive.
    static nRoot* To(lua_State* L, int idx, State& state);

    // Runs proto on obj with the values from `first` to the top as inputs
    // and pushes the outputs. Returns the number of outputs, or raises the
    // Lua error that names the class, the command and what it expected.
    static int Invoke(lua_State* L, nRoot* obj, const nCmdProto* proto, int first);
    // As Invoke, with the command found by name in obj's class.
    static int InvokeByName(lua_State* L, nRoot* obj, const char* name, int first);
};

#endif
