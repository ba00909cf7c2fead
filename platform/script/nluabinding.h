#ifndef N_LUABINDING_H
#define N_LUABINDING_H
// The object vocabulary of Lua scripts: new, lookup, exists, sel, psel,
// delete, call, puts, and the file server's setassign and getassign.
#include "script/nscriptserver.h"

struct lua_State;

class nLuaBinding
{
public:
    // Sets the vocabulary as globals of the state.
    static void Register(lua_State* L);
};

#endif
